// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ties the running program to its desktop entry: the window icon from the icon theme by the
// entry's Icon name, and the entry's name for the desktop (Wayland's app id), so that the
// title bar, the task switcher and the menu show the same program.

#include <QString>

namespace platform {

// desktopId is the entry's file name without ".desktop" and the icon's name in the theme.
void UseDesktopIdentity(const QString& desktopId);

} // namespace platform

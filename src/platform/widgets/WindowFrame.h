// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame every window of the programs asks for: a caption with the buttons the window
// offers and never a maximize button, since the layouts have a fixed size.

#include <Qt>

namespace platform {

enum class CaptionButtons { None, Close, MinimizeAndClose };

// Dialog for a window that belongs to another, Window for a main window of its own.
Qt::WindowFlags windowFrame(CaptionButtons buttons, Qt::WindowType type = Qt::Dialog);

} // namespace platform

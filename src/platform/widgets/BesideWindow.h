// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a window that works beside another (not modal): at its first showing it is placed
// next to its owner, to the right when the screen has room there, else to the left, so that
// it does not cover the window it follows; later showings keep where the user put it.

class QWidget;

namespace platform {

void showBeside(QWidget* window, const QWidget* owner);

} // namespace platform

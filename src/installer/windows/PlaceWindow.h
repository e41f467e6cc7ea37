// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Placing the installer's windows on the screen without changing their size.

#include <QPoint>
#include <QSize>

class QWidget;

namespace installer {

// Top-left corner for a window of the given outer size on a screen of the given size, with
// margin = screen height / 5 - 60: mode 0 centred, 1 left, 2 top, 3 right, 4 bottom (each
// centred along the other axis), any other mode at 0,0.
QPoint windowPosition(QSize window, QSize screen, int mode);

// Moves the window (its frame) on its screen; size, stacking and activation stay.
void PlaceWindow(QWidget* window, int mode);

} // namespace installer

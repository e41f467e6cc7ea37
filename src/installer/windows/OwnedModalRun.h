// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer's own modal windows: the owner is disabled while the window runs its message
// loop at the centre of the screen, and gets its input, its place on top, its focus control and
// (when the window had it) the keyboard focus back afterwards.

class QWidget;

namespace installer {

class ModalMessageLoop;

// Shows the window, gives the focus to focusTarget (when set), runs the loop until the window
// ends it, then re-enables the owner and hides the window.
void RunOwnedModal(QWidget& window, QWidget* owner, ModalMessageLoop& loop, QWidget* focusTarget = nullptr);

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAbstractButton;

namespace installer {

// Alt with the button's underlined letter leaves the focus on it, as a mouse press does; Qt
// would click it and leave the focus where it was, so that after a question or an aborted
// installation the keys came back to another control than the mouse's.
void focusOnMnemonic(QAbstractButton* button);

} // namespace installer

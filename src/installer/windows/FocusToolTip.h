// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shows a control's tool tip while the keyboard brings the focus to it: the whole text of an
// option cut short, which a keyboard user would otherwise never see (tool tips follow the
// mouse only).

class QWidget;

namespace installer {

// The tip is shown below the control once the key that brought the focus to it is released,
// and hidden when the focus leaves. Owned by the control.
void showToolTipOnFocus(QWidget* control);

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a window modally without a nested event loop: the window blocks input to the others
// until it is hidden, but the caller (a menu item, an accessibility press) returns at once.

class QWidget;

namespace platform {

void showModal(QWidget* window);

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/OwnedModalRun.h"

#include "installer/core/MessagePump.h"
#include "installer/windows/PlaceWindow.h"

#include <QWidget>

namespace installer {

void RunOwnedModal(QWidget& window, QWidget* owner, ModalMessageLoop& loop, QWidget* focusTarget) {
    if (owner)
        owner->setEnabled(false);
    PlaceWindow(&window, 0);
    window.show();
    window.raise();
    window.activateWindow();
    if (focusTarget)
        focusTarget->setFocus();
    loop.run();
    if (owner) {
        owner->setEnabled(true);
        owner->raise();
    }
    window.hide();
}

} // namespace installer

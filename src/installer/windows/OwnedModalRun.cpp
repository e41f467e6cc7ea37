// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/OwnedModalRun.h"

#include "installer/core/MessagePump.h"
#include "installer/windows/PlaceWindow.h"

#include <QPointer>
#include <QWidget>

namespace installer {

void RunOwnedModal(QWidget& window, QWidget* owner, ModalMessageLoop& loop, QWidget* focusTarget) {
    // Disabling the owner takes the focus off its control; it goes back there afterwards.
    const QPointer<QWidget> ownerFocus = owner ? owner->focusWidget() : nullptr;
    if (owner)
        owner->setEnabled(false);
    PlaceWindow(&window, 0);
    window.show();
    window.raise();
    window.activateWindow();
    if (focusTarget)
        focusTarget->setFocus();
    loop.run();
    // The keys go back to the owner, as they came from it; without this the focus would stay
    // wherever the window system puts it when the window goes (with no window manager: nowhere).
    const bool hadFocus = window.isActiveWindow();
    if (owner)
        owner->setEnabled(true);
    window.hide();
    if (owner) {
        owner->raise();
        if (hadFocus)
            owner->activateWindow();
        if (ownerFocus)
            ownerFocus->setFocus();
    }
}

} // namespace installer

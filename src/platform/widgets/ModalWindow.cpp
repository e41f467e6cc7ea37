// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/ModalWindow.h"

#include <QWidget>

namespace platform {

// The modality is set before show() because Qt does not apply a change to a visible window.
void showModal(QWidget* window) {
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace platform

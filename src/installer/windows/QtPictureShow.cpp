// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/QtPictureShow.h"

#include "installer/windows/PictureShowWindow.h"
#include "installer/windows/QtInstallerUi.h"
#include "installer/windows/StatusDialog.h"

#include <QMetaObject>

namespace installer {

// Owns the picture window between create and destroy, and passes picture requests to it through
// the event queue.
QtPictureShow::QtPictureShow(const QList<PictureCopy>& copies, QtInstallerUi& ui)
    : m_copies(copies), m_ui(ui) {}

QtPictureShow::~QtPictureShow() {
    destroy();
}

void QtPictureShow::create() {
    m_window = std::make_unique<PictureShowWindow>(m_copies, m_ui);
    // The status dialog is looked up only here, so it must exist before create is called.
    m_window->setStatusDialog(m_ui.statusDialog());
    m_ui.setPictureWindow(m_window.get());
}

void QtPictureShow::destroy() {
    m_window.reset();
}

void QtPictureShow::showPicture(int number) {
    if (!m_window)
        return;
    // With the window as context, Qt drops a request still queued when the window is destroyed, so
    // the captured pointer is not used afterwards.
    QMetaObject::invokeMethod(
        m_window.get(), [window = m_window.get(), number] { window->showPicture(number); },
        Qt::QueuedConnection);
}

} // namespace installer

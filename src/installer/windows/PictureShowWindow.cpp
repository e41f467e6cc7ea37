// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/PictureShowWindow.h"

#include "installer/windows/AccessibleRoles.h"
#include "installer/windows/PictureLoading.h"
#include "installer/windows/PlaceWindow.h"

#include <QPainter>

namespace installer {
namespace {

// Shows one numbered picture at a time in a frameless, disabled window that takes no focus.
// showPicture loads the file, fits the window to it and places it; paintEvent then draws the
// stored pixmap inside the border.
constexpr int Border = 1;

} // namespace

PictureShowWindow::PictureShowWindow(const QList<PictureCopy>& copies, InstallerUi& ui)
    : m_copies(copies), m_ui(ui) {
    setObjectName(QStringLiteral("OstrelPictures"));
    setAccessibleRole(this, QAccessible::Window);
    setAccessibleName(QStringLiteral("Picture show"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setEnabled(false);
    setGeometry(0, 0, 100, 100);
}

void PictureShowWindow::showPicture(int number) {
    if (number < 1 || number > m_copies.size() || number == m_shown)
        return;
    // Recorded before loading, so a picture that fails is not read and reported again until
    // another number has been asked for.
    m_shown = number;
    m_picture = QPixmap();
    const PictureCopy& picture = m_copies[number - 1];
    const std::optional<QImage> image =
        loadPicture(picture.copy, picture.name, m_ui, DialogOwner::StatusDialog);
    if (!image) {
        hide();
        return;
    }
    m_picture = QPixmap::fromImage(*image);
    // A 200 x 100 picture gives a 202 x 102 window. The size comes before PlaceWindow, which
    // centres by it.
    setFixedSize(m_picture.size() + QSize(2 * Border, 2 * Border));
    PlaceWindow(this, 2);
    update();
    if (m_status && m_status->isMinimized())
        return;
    show();
    // Just behind the status dialog: the dialog goes back on top.
    if (m_status)
        m_status->raise();
}

void PictureShowWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawPixmap(Border, Border, m_picture);
}

} // namespace installer

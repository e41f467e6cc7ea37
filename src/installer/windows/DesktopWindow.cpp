// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/DesktopWindow.h"

#include "installer/windows/AccessibleRoles.h"
#include "installer/windows/PictureLoading.h"
#include "installer/windows/PlaceWindow.h"
#include "installer/windows/StretchImage.h"
#include "installer/windows/UiFonts.h"
#include "platform/UiServices.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace installer {
namespace {

// Shows a backdrop from a pixmap rendered ahead of painting, with a caption drawn over it. The
// constructor sets up flags and caption font; prepare then loads, sizes, renders and places the
// window. Until prepare has succeeded, painting only fills the area with the palette's window
// colour.
bool stretches(int mode) {
    return mode >= 1 && mode <= 3;
}

} // namespace

DesktopWindow::DesktopWindow(const DesktopSettings& settings, const QString& title, const QFont& systemFont,
                             int pixelsPerInchY)
    : m_settings(settings), m_captionFont(systemFont) {
    setObjectName(QStringLiteral("OstrelDesktop"));
    setWindowTitle(title);
    setAccessibleRole(this, QAccessible::Window);
    setAccessibleName(title);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt does not erase the background first, so paintEvent has to cover the area itself, also
    // while there is no picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setEnabled(false);
    if (settings.hasFont) {
        // When no font can be made, the caption keeps systemFont.
        if (const auto font = CreateUiFont(settings.fontFace, settings.fontPoints, settings.bold,
                                           settings.italic, pixelsPerInchY))
            m_captionFont = *font;
    }
    setGeometry(0, 0, 200, 200);
}

bool DesktopWindow::prepare(int mode, const QString& hostPath, const QString& shownName, InstallerUi& ui,
                            const std::function<void()>& afterChunk) {
    const std::optional<QImage> picture = loadPicture(hostPath, shownName, ui, DialogOwner::None, afterChunk);
    // Leaves before size or m_rendered is touched, so isPrepared answers as it did before the
    // call.
    if (!picture)
        return false;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a stretching mode falls back to the picture's own size.
    const QSize size = stretches(mode) && screen ? screen->geometry().size() : picture->size();
    setFixedSize(size);
    m_rendered =
        QPixmap::fromImage(stretches(mode) ? stretchImage(*picture, size, StretchMode(mode)) : *picture);
    PlaceWindow(this, 0);
    return true;
}

void DesktopWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Comes after the base handler, so that each showing ends with the window at the bottom of the
    // stack.
    lower();
}

void DesktopWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_rendered.isNull()) {
        painter.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    painter.drawPixmap(0, 0, m_rendered);
    if (m_settings.caption.isEmpty())
        return;
    painter.setFont(m_captionFont);
    painter.setPen(m_settings.white ? Qt::white : Qt::black);
    // The caption as the old text call drew it: wrapped at words, tabs expanded, "&" as is.
    const int flags = Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs |
                      (m_settings.centred ? Qt::AlignHCenter : Qt::AlignLeft);
    painter.drawText(rect(), flags, platform::displayText(m_settings.caption));
}

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/WaitWindow.h"

#include "installer/core/StringTable.h"
#include "installer/windows/PlaceWindow.h"

#include <QCoreApplication>
#include <QPainter>

namespace installer {

// Shows a small frameless window that is repainted synchronously, since its caller is busy and
// does not return to the event loop. start() places and shows it with the slice the pie was built
// with, and each advance() then moves the pie on and redraws it. paintEvent() keeps no state of
// its own: it draws whatever step m_pie holds.
WaitWindow::WaitWindow(const QFont& font, QWidget* parent)
    : QFrame(parent, Qt::Window | Qt::FramelessWindowHint), m_text(tableText(604).left(400)) {
    setObjectName(QStringLiteral("OstrelWait"));
    setWindowTitle(m_text);
    setAccessibleName(m_text);
    setFont(font);
    setCursor(Qt::WaitCursor);
    // The dialog frame of a popup: a raised panel around a white client area.
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setFixedSize(300, 150);
}

void WaitWindow::start() {
    // Placed before it is shown, so it does not appear elsewhere first.
    PlaceWindow(this, 0);
    show();
    // Start-up does its work without returning to the event loop: let the window appear now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

void WaitWindow::advance() {
    m_pie.tick();
    // Painted before the call returns; the area is limited to the pie, as the text does not
    // change.
    repaint(pieBox());
}

QRect WaitWindow::pieBox() const {
    // WaitPie counts from the client area's corner, so the box is shifted past the frame: with a
    // 2-pixel frame the client is 296 × 146 and the box starts at (125, 83).
    return WaitPie::box(contentsRect().size()).translated(contentsRect().topLeft());
}

void WaitWindow::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect client = contentsRect();
    painter.setPen(Qt::black);
    painter.drawText(WaitPie::textArea(client.size()).translated(client.topLeft()),
                     Qt::AlignCenter | Qt::TextSingleLine, m_text);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 0, 255));
    const QRect box = pieBox();
    // A pie of a full turn would also show its radius line.
    if (m_pie.eighths() == 8)
        painter.drawEllipse(box);
    else
        painter.drawPie(box, m_pie.startAngle(), m_pie.spanAngle());
}

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>

namespace installer {
namespace {

// Paints the diskette icon once for each size, from shapes laid out on a 32-unit square. Later
// shapes cover earlier ones, so the drawing order matters.
QPixmap diskette(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Size 16 gives a unit of 0.5, so the same coordinates, pen widths included, serve both sizes.
    const qreal unit = size / 32.0;
    painter.scale(unit, unit);
    painter.setPen(QPen(QColor(0, 0, 96), 1.5));
    painter.setBrush(QColor(0, 0, 192));
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(7, 4, 18, 12)); // the label
    painter.setBrush(QColor(192, 192, 192));
    painter.drawRect(QRectF(9, 20, 14, 9)); // the shutter
    painter.setBrush(QColor(0, 0, 192));
    // The body's blue again, so this reads as a slot cut through the shutter.
    painter.drawRect(QRectF(18, 21.5, 3, 6));
    painter.setPen(QPen(QColor(0, 0, 192), 1));
    for (int y = 7; y <= 13; y += 3)
        painter.drawLine(QPointF(9, y), QPointF(23, y));
    return pixmap;
}

} // namespace

QIcon programIcon() {
    QIcon icon;
    icon.addPixmap(diskette(16));
    icon.addPixmap(diskette(32));
    return icon;
}

} // namespace installer

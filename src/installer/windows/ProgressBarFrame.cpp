// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/ProgressBarFrame.h"

#include "installer/windows/AccessibleRoles.h"

#include <QAccessible>

#include <QPainter>

namespace installer {

ProgressBarFrame::ProgressBarFrame(ProgressBarState& state, QColor barColour, QWidget* parent)
    : QFrame(parent), m_state(state), m_barColour(barColour) {
    useAccessibleRoles();
    setAccessibleName(QStringLiteral("Percentage copied"));
}

void ProgressBarFrame::drawProgress(std::uint32_t done, std::uint32_t total, bool force) {
    // The figures are kept on every call, as the old counters were: a repaint shows the latest.
    const int before = percent();
    m_done = done;
    m_total = total;
    if (percent() != before) {
        QAccessibleValueChangeEvent change(this, percent());
        QAccessible::updateAccessibility(&change);
    }
    if (force)
        repaint();
    else if (m_state.percentToDraw(done, total, false))
        update();
}

void ProgressBarFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    // A paint always draws (forced); nothing while no byte is done.
    const std::optional<int> percent = m_state.percentToDraw(m_done, m_total, true);
    if (!percent) {
        m_shownText.clear();
        return;
    }
    m_shownText = ProgressBarState::percentText(*percent);

    // Exclusive right and bottom edges of the bar inside the frame, as the split is taken.
    const int right = width() - 1;
    const int bottom = height() - 1;
    const int split = std::max(1, ProgressBarState::splitPoint(m_done, m_total, right));
    const QRect filled(QPoint(1, 1), QPoint(split - 1, bottom - 1));
    const QRect empty(QPoint(split, 1), QPoint(right - 1, bottom - 1));

    const QFontMetrics metrics(font());
    const QSize textSize(metrics.horizontalAdvance(m_shownText), metrics.height());
    const QRect textRect(QPoint((right - textSize.width()) / 2, (bottom - textSize.height()) / 2), textSize);

    const auto drawPart = [&](const QRect& part, QColor background, QColor ink) {
        if (part.isEmpty())
            return;
        painter.save();
        painter.setClipRect(part);
        painter.fillRect(part, background);
        painter.setPen(ink);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, m_shownText);
        painter.restore();
    };
    drawPart(filled, m_barColour, Qt::white);
    drawPart(empty, Qt::white, m_barColour);
}

} // namespace installer

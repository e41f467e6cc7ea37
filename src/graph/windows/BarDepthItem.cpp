// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/windows/BarDepthItem.h"

#include "graph/windows/ChartBuilder.h"

#include <QPainter>
#include <QtCharts/QAbstractSeries>
#include <QtCharts/QChart>

#include <algorithm>

namespace graph {

// Paints a slanted top and right side for each bar, over the fronts drawn by the series. Positions
// are mapped through the chart again at each paint, so the faces follow the current axes and size
// without stored geometry. The chart is the parent item and so owns this one, while the series is
// a bare pointer that must still be alive when painting happens.
BarDepthItem::BarDepthItem(QChart* chart, QAbstractSeries* series, std::vector<double> values, QBrush top,
                           QBrush side, QColor edge)
    : QGraphicsObject(chart), m_chart(chart), m_series(series), m_values(std::move(values)),
      m_top(std::move(top)), m_side(std::move(side)), m_edge(edge) {
    setZValue(10);
    connect(chart, &QChart::plotAreaChanged, this, [this] { prepareGeometryChange(); });
}

QRectF BarDepthItem::boundingRect() const {
    // The whole chart, not just the plot area, because faces reach past the plot's top and right
    // edges.
    return m_chart->rect();
}

void BarDepthItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRectF plot = m_chart->plotArea();
    // Width of one entry in pixels, from two neighbouring positions on the x axis.
    const double unit = m_chart->mapToPosition(QPointF(1, 0), m_series).x() -
                        m_chart->mapToPosition(QPointF(0, 0), m_series).x();
    // About a third of the bar's width, within limits: a bar 20 pixels wide gets depth 7, one 100
    // wide gets 14 instead of 35.
    const double depth = std::clamp(unit * BarWidth * 0.35, 1.0, 14.0);
    painter->save();
    // Screen y grows downwards, so this widens the clip upwards and to the right by the depth.
    painter->setClipRect(plot.adjusted(0, -depth, depth, 0));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_edge, 0));
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        const double entry = double(i + 1);
        const QPointF topLeft = m_chart->mapToPosition(QPointF(entry - BarWidth / 2, m_values[i]), m_series);
        const QPointF topRight = m_chart->mapToPosition(QPointF(entry + BarWidth / 2, m_values[i]), m_series);
        // When the y axis starts above zero, the zero line maps below the plot; the side face then
        // ends at the plot's bottom edge.
        const double bottom =
            std::min(plot.bottom(), m_chart->mapToPosition(QPointF(entry, 0), m_series).y());
        const QPointF back(depth, -depth);
        painter->setBrush(m_top);
        painter->drawPolygon(QPolygonF({topLeft, topRight, topRight + back, topLeft + back}));
        painter->setBrush(m_side);
        const QPointF bottomRight(topRight.x(), bottom);
        painter->drawPolygon(QPolygonF({topRight, bottomRight, bottomRight + back, topRight + back}));
    }
    painter->restore();
}

} // namespace graph

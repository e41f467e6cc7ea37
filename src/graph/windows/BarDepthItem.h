// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The top and side faces that make the chart's bars look three-dimensional; the bar series
// draws the fronts. Lives in the chart's scene, so it is printed and exported with it.

#include <QBrush>
#include <QColor>
#include <QGraphicsObject>

#include <vector>

class QAbstractSeries;
class QChart;

namespace graph {

class BarDepthItem : public QGraphicsObject {
    Q_OBJECT
public:
    enum { Type = UserType + 1 };
    BarDepthItem(QChart* chart, QAbstractSeries* series, std::vector<double> values, QBrush top, QBrush side,
                 QColor edge);

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QChart* m_chart;
    QAbstractSeries* m_series;
    std::vector<double> m_values; // entry i is values[i - 1]
    QBrush m_top;
    QBrush m_side;
    QColor m_edge;
};

} // namespace graph

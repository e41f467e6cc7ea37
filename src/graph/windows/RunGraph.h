// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart control runGraph: holds the chart's properties and draws them with Qt Charts. Its
// draw command's three actions are redraw(), copyToClipboard() and print(); besides, it renders
// itself as an image or an SVG drawing, and hovering a point shows the point's entry and value.

#include "graph/GraphProperties.h"

#include <QImage>
#include <QString>
#include <QtCharts/QChartView>

#include <optional>

class QPainter;
class QPrinter;

namespace graph {

class RunGraph : public QChartView {
    Q_OBJECT
public:
    explicit RunGraph(QWidget* parent = nullptr);

    GraphProperties& properties() { return m_properties; }
    const GraphProperties& properties() const { return m_properties; }

    void redraw();
    // The chart as an image of the widget's size, as shown.
    QImage toImage() const;
    void copyToClipboard() const;
    // One page: the chart scaled to the page, drawn in the print style (colour or monochrome).
    void print(QPrinter& printer) const;
    // An SVG drawing of the widget's size; the error text when the file cannot be written.
    std::optional<QString> saveSvg(const QString& hostPath) const;
    std::optional<QString> savePng(const QString& hostPath) const;

    // The entry (1-based) whose point or bar is under a position of the widget, if any.
    std::optional<int> entryAt(const QPoint& position) const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void renderChart(QPainter& painter, const QRectF& target, DrawStyle style) const;

    GraphProperties m_properties;
};

} // namespace graph

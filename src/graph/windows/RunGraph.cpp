// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/windows/RunGraph.h"

#include "graph/windows/ChartBuilder.h"
#include "graph/OverlayLines.h"
#include "platform/widgets/SpokenView.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QToolTip>
#include <QtCharts/QAbstractSeries>

#include <cmath>

namespace graph {
namespace {

// Draws the chart held in the properties on screen, on paper and into image or SVG files, and
// finds the entry under the mouse. redraw() rebuilds the shown chart, while the image, print and
// SVG paths go through renderChart(), which builds a second chart from the same properties. A
// changed property therefore reaches the screen only after redraw(), but the next export at once.
// entryAt() maps a widget position to an entry, and mouseMoveEvent() turns that into a tooltip.
constexpr double HoverRadius = 8.0; // pixels around a point that count as over it
const QMargins ChartMargins(6, 6, 6, 6);

// Returns the error text, or nothing on success. QSaveFile writes to a temporary file and replaces
// the target only in commit(), so a failed or short write leaves an existing file as it was.
std::optional<QString> writeFile(const QString& hostPath, const QByteArray& bytes) {
    QSaveFile file(hostPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace

RunGraph::RunGraph(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("runGraph"));
    setRenderHint(QPainter::Antialiasing);
    // Without tracking, move events arrive only while a button is held, and hovering would show no
    // tip.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    chart()->setMargins(ChartMargins);
    chart()->layout()->setContentsMargins(0, 0, 0, 0);
    redraw();
}

// Must follow every change made through properties(), which hands out a plain reference and gives
// no notice of changes. The spoken text is rebuilt here too: title "Race" with 12 points gives
// "Race: 12 point(s)", a blank title just "12 point(s)".
void RunGraph::redraw() {
    BuildChart(*chart(), m_properties, m_properties.drawStyle);
    setToolTip(QString());
    const QString title = m_properties.graphTitle.trimmed();
    platform::setSpokenView(*this, QStringLiteral("Graph of the search results"),
                            QStringLiteral("%1%2 point(s)")
                                .arg(title.isEmpty() ? QString() : title + QStringLiteral(": "))
                                .arg(m_properties.pointCount()));
}

void RunGraph::renderChart(QPainter& painter, const QRectF& target, DrawStyle style) const {
    // A chart of its own, laid out at the widget's size: the shown one may hold items of an
    // earlier build that are deleted only when the event loop runs again.
    QGraphicsScene scene;
    auto* chart = new QChart;
    // The scene takes ownership, so the chart is deleted with it when the function returns.
    scene.addItem(chart);
    chart->setMargins(ChartMargins);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->resize(size());
    BuildChart(*chart, m_properties, style);
    // No event loop runs between building and rendering, so the pending layout requests are
    // delivered by hand and the layout is then forced. Otherwise the chart could be drawn with
    // positions that are not yet up to date.
    QCoreApplication::sendPostedEvents();
    chart->layout()->activate();
    // Scales evenly instead of stretching: a widget of 800 by 400 on a target of 1000 by 1000 is
    // drawn 1000 by 500.
    scene.render(&painter, target, QRectF(QPointF(0, 0), size()), Qt::KeepAspectRatio);
}

QImage RunGraph::toImage() const {
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is filled before anything is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderChart(painter, QRectF(image.rect()), m_properties.drawStyle);
    return image;
}

void RunGraph::copyToClipboard() const {
    QApplication::clipboard()->setImage(toImage());
}

void RunGraph::print(QPrinter& printer) const {
    // The print style alone decides here; the screen's draw style is not consulted.
    const DrawStyle style =
        m_properties.printStyle == PrintStyle::Monochrome ? DrawStyle::Monochrome : DrawStyle::Color;
    QPainter painter(&printer);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter's origin is the top left of the printable area.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    renderChart(painter, QRectF(0, 0, page.width(), page.height()), style);
}

std::optional<QString> RunGraph::saveSvg(const QString& hostPath) const {
    QBuffer buffer;
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size());
    generator.setViewBox(QRect(QPoint(0, 0), size()));
    generator.setTitle(m_properties.graphTitle);
    QPainter painter(&generator);
    renderChart(painter, QRectF(QPoint(0, 0), size()), m_properties.drawStyle);
    // The generator writes the finished document when painting ends, so this must come before the
    // buffer is read.
    painter.end();
    return writeFile(hostPath, buffer.data());
}

std::optional<QString> RunGraph::savePng(const QString& hostPath) const {
    QBuffer buffer;
    QImageWriter writer(&buffer, "png");
    // Encodes into memory first, so an encoding error is reported before the target file is
    // touched.
    if (!writer.write(toImage()))
        return writer.errorString();
    return writeFile(hostPath, buffer.data());
}

// Rounds the position to the nearest entry and then tests that single candidate: the bar's area
// for bars, the distance to the point otherwise.
std::optional<int> RunGraph::entryAt(const QPoint& position) const {
    const QList<QAbstractSeries*> series = chart()->series();
    if (series.isEmpty())
        return std::nullopt;
    QAbstractSeries* data = series.front();
    const QPointF scenePos = mapToScene(position);
    const QPointF chartPos = chart()->mapFromScene(scenePos);
    // The plot area is widened by the hover radius so that points lying on its edge can be hit
    // from outside.
    if (!chart()
             ->plotArea()
             .adjusted(-HoverRadius, -HoverRadius, HoverRadius, HoverRadius)
             .contains(chartPos))
        return std::nullopt;
    // An x value of 2.4 gives entry 2, and 2.6 gives entry 3. The range check must come before the
    // lookup below, since entries count from 1 and the values from 0.
    const int entry = int(std::lround(chart()->mapToValue(chartPos, data).x()));
    if (entry < 1 || entry > m_properties.pointCount())
        return std::nullopt;
    const double value = m_properties.values[std::size_t(entry - 1)];
    const QPointF point = chart()->mapToPosition(QPointF(entry, value), data);
    if (m_properties.isBars()) {
        const QPointF base = chart()->mapToPosition(QPointF(entry, 0), data);
        // Half the bar's width in pixels, measured through the chart's mapping so that it follows
        // the current scale.
        const double halfWidth =
            std::abs(chart()->mapToPosition(QPointF(entry + BarWidth / 2, 0), data).x() - base.x());
        const bool inColumn = std::abs(chartPos.x() - point.x()) <= halfWidth;
        // Pixel y grows downwards, so the smaller y is the upper end; taking min and max also
        // covers bars below zero. The extra 8 pixels above make very short bars easier to hit.
        const bool inHeight = chartPos.y() >= std::min(point.y(), base.y()) - HoverRadius &&
                              chartPos.y() <= std::max(point.y(), base.y());
        return inColumn && inHeight ? std::optional<int>(entry) : std::nullopt;
    }
    if (QLineF(point, chartPos).length() <= HoverRadius)
        return entry;
    return std::nullopt;
}

void RunGraph::mouseMoveEvent(QMouseEvent* event) {
    QChartView::mouseMoveEvent(event);
    const std::optional<int> entry = entryAt(event->position().toPoint());
    if (!entry) {
        QToolTip::hideText();
        return;
    }
    // entryAt() has already checked the entry against the point count, so the index is in range.
    const double value = m_properties.values[std::size_t(*entry - 1)];
    QToolTip::showText(event->globalPosition().toPoint(), PointTipText(*entry, value, m_properties.timeMode),
                       this);
}

} // namespace graph

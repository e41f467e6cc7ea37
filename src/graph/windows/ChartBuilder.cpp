// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/windows/ChartBuilder.h"

#include "graph/windows/BarDepthItem.h"
#include "graph/windows/ChartStyle.h"
#include "graph/OverlayLines.h"

#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace graph {
namespace {

// Rebuilds a QChart from the chart properties, starting from an emptied chart each time.
// BuildChart resolves the colours once, sets titles and fonts, adds the axes and then either bars
// or a line-family series with its overlays. Axes come before series, because attach binds a
// series to axes already in the chart and sticks need the final lower end of the y axis. Legend
// markers can be hidden only after their series has been added.
constexpr int MarkerSide = 11;

// Two bottom axes share one range so that ticks and labels can have different intervals, which a
// single QValueAxis does not offer.
struct Axes {
    QValueAxis* x;      // ticks and vertical grid, attached to every series
    QValueAxis* labels; // the entry numbers and the bottom title, below the ticks
    QValueAxis* y;
};

void clearChart(QChart& chart) {
    // This deletes the series too, leaving a BarDepthItem from the last build with a dangling
    // series pointer; the item is removed below, before another paint can use it.
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        // removeAxis hands ownership back to the caller, hence the delete.
        chart.removeAxis(axis);
        delete axis;
    }
    // childItems returns a list of its own, so deleting during the loop is fine. The type test
    // spares the chart's other children, such as its title and legend.
    for (QGraphicsItem* item : chart.childItems())
        if (item->type() == BarDepthItem::Type)
            delete item;
}

void styleAxis(QValueAxis* axis, const ChartColors& colors) {
    axis->setLinePenColor(colors.foreground);
    axis->setLabelsColor(colors.foreground);
    axis->setTitleBrush(colors.foreground);
    QColor grid = colors.foreground;
    // In colour the grid is made translucent so that it recedes behind the data; monochrome keeps
    // it solid.
    if (!colors.monochrome)
        grid.setAlpha(110);
    axis->setGridLineColor(grid);
    axis->setMinorGridLineVisible(false);
}

Axes addAxes(QChart& chart, const GraphProperties& p, const ChartColors& colors) {
    const int n = p.pointCount();
    Axes axes{new QValueAxis, new QValueAxis, new QValueAxis};
    for (QValueAxis* axis : {axes.x, axes.labels, axes.y})
        styleAxis(axis, colors);

    // Entries sit at 1..n with half an entry of room at both ends (bars need it).
    for (QValueAxis* axis : {axes.x, axes.labels}) {
        // Ten entries give the range 0.5 to 10.5.
        axis->setRange(0.5, n + 0.5);
        axis->setTickType(QValueAxis::TicksDynamic);
        // Ticks are counted from 0, not from the range's start at 0.5, so an interval of 5 lands
        // on entries 5, 10, 15.
        axis->setTickAnchor(0);
    }
    // The lower bound of 1 keeps the interval positive whatever the property holds.
    axes.x->setTickInterval(std::max(1, p.tickEvery));
    axes.x->setLabelsVisible(false);
    axes.x->setGridLineVisible(p.gridStyle & Grid::Vertical);
    axes.labels->setTickInterval(std::max(1, p.labelEvery));
    axes.labels->setLabelFormat(QStringLiteral("%d"));
    axes.labels->setLineVisible(false);
    axes.labels->setGridLineVisible(false);
    axes.labels->setTitleText(p.bottomTitle);

    const YRange range = ComputeYRange(p);
    axes.y->setRange(range.minimum, range.maximum);
    // A positive count comes from user limits and leaves the range exactly as set. Otherwise
    // applyNiceNumbers may widen the range to round values.
    if (range.tickCount > 0)
        axes.y->setTickCount(range.tickCount);
    else
        axes.y->applyNiceNumbers();
    axes.y->setGridLineVisible(p.gridStyle & Grid::Horizontal);
    axes.y->setTitleText(p.leftTitle);

    chart.addAxis(axes.x, Qt::AlignBottom);
    chart.addAxis(axes.labels, Qt::AlignBottom);
    chart.addAxis(axes.y, Qt::AlignLeft);
    return axes;
}

// Gives the chart ownership of the series, then binds it to the axes. The order counts, since
// attachAxis works on a series that is already in a chart. The labels axis is left out and relies
// on the range set in addAxes.
void attach(QChart& chart, QAbstractSeries* series, const Axes& axes) {
    chart.addSeries(series);
    series->attachAxis(axes.x);
    series->attachAxis(axes.y);
}

void hideFromLegend(QChart& chart, QAbstractSeries* series) {
    for (QLegendMarker* marker : chart.legend()->markers(series))
        marker->setVisible(false);
}

void addBars(QChart& chart, const GraphProperties& p, const ChartColors& colors, const Axes& axes) {
    auto* set = new QBarSet(p.leftTitle);
    // The bar series puts value k at x = k: a zero at 0, outside the range, puts entry i at i.
    set->append(0.0);
    for (double v : p.values)
        set->append(v);
    // Monochrome overrides the stored pattern with hatching.
    const int pattern = colors.monochrome ? Pattern::Hatched : p.point(1).pattern;
    set->setBrush(BarBrush(pattern, colors.data));
    set->setPen(QPen(colors.monochrome ? QColor(Qt::black) : colors.data.darker(160), 0));
    auto* series = new QBarSeries;
    series->append(set);
    series->setBarWidth(BarWidth);
    attach(chart, series, axes);
    hideFromLegend(chart, series);
    if (p.graphType != GraphType::Bars3D)
        return;
    const QBrush top = colors.monochrome ? QBrush(Qt::white) : QBrush(colors.data.lighter(140));
    const QBrush side =
        colors.monochrome ? QBrush(Qt::black, Qt::Dense5Pattern) : QBrush(colors.data.darker(170));
    // Nothing keeps the pointer: the constructor makes the chart its parent, and clearChart finds
    // it by type. It gets p.values without the leading zero of the bar set, because it places the
    // first value at entry 1 itself.
    new BarDepthItem(&chart, series, p.values, top, side,
                     colors.monochrome ? Qt::black : colors.data.darker(200));
}

// The caller owns the returned series until attach passes it to the chart. base is the height from
// which sticks rise.
QXYSeries* lineFamilySeries(const GraphProperties& p, const ChartColors& colors, double base) {
    if (p.graphStyle == GraphStyle::Symbols) {
        auto* series = new QScatterSeries;
        series->setMarkerSize(MarkerSide);
        series->setLightMarker(MarkerImage(p.symbol, colors.data, MarkerSide));
        for (int i = 1; i <= p.pointCount(); ++i)
            series->append(i, p.values[std::size_t(i - 1)]);
        return series;
    }
    auto* series = new QLineSeries;
    series->setPen(DataLinePen(p, colors.data));
    for (int i = 1; i <= p.pointCount(); ++i) {
        const double v = p.values[std::size_t(i - 1)];
        if (p.graphStyle == GraphStyle::Sticks) {
            // One series for every stick: up and back down along the axis.
            series->append(i, base);
            // With base 0, entry 3 of value 7 gives (3,0), (3,7), (3,0); the next stick starts at
            // (4,0), so the joining stretch runs at the base.
            series->append(i, v);
            series->append(i, base);
        } else {
            series->append(i, v);
        }
    }
    return series;
}

QPen overlayPen(OverlayKind kind, const ChartColors& colors) {
    struct Look {
        int color;
        Qt::PenStyle style;
    };
    // The starting look is the mean's, which is why its case changes nothing.
    Look look{12, Qt::DashLine};
    switch (kind) {
    case OverlayKind::Mean:
        break;
    case OverlayKind::Minimum:
    case OverlayKind::Maximum:
        look = {9, Qt::DotLine};
        break;
    case OverlayKind::StdDevAbove:
    case OverlayKind::StdDevBelow:
        look = {13, Qt::DashDotLine};
        break;
    case OverlayKind::BestFit:
        look = {2, Qt::SolidLine};
        break;
    }
    // In monochrome the overlays are all black, so the dash styles alone tell the kinds apart.
    QPen pen(colors.monochrome ? QColor(Qt::black) : PaletteColor(look.color), 2);
    pen.setStyle(look.style);
    return pen;
}

void addOverlays(QChart& chart, const GraphProperties& p, const ChartColors& colors, const Axes& axes) {
    const std::vector<OverlayLine> lines = OverlayLinesFor(p.overlayMask, p.values, p.timeMode);
    for (const OverlayLine& line : lines) {
        auto* series = new QLineSeries;
        series->setName(line.legend);
        series->setPen(overlayPen(line.kind, colors));
        series->append(1, line.first);
        // With a single point both ends fall on entry 1.
        series->append(p.pointCount(), line.last);
        attach(chart, series, axes);
        if (line.legend.isEmpty())
            hideFromLegend(chart, series);
    }
    // The legend lists overlays alone, the data series being hidden from it, so without overlay
    // lines it is switched off.
    chart.legend()->setVisible(!lines.empty());
}

} // namespace

YRange ComputeYRange(const GraphProperties& chart) {
    // yTicks counts the intervals, and the axis needs one more mark than that: 5 gives 6.
    if (chart.yAxisStyle == YAxis::UserLimits)
        return {chart.yMin, chart.yMax, std::max(chart.yTicks, 1) + 1};
    // Dereferencing the results needs at least one value, which setPointCount guarantees.
    const auto [low, high] = std::minmax_element(chart.values.begin(), chart.values.end());
    double minimum = *low;
    double maximum = *high;
    // Zero is pulled into the range: values 3 to 8 give 0 to 8, and -3 to 8 stays as it is.
    if (chart.yAxisStyle == YAxis::FromZero) {
        minimum = std::min(0.0, minimum);
        maximum = std::max(0.0, maximum);
    } else {
        // Five percent of the spread at either end: values 20 to 40 give 19 to 41.
        const double margin = (maximum - minimum) * 0.05;
        minimum -= margin;
        maximum += margin;
    }
    if (maximum - minimum < 1e-9) {
        // All values equal (or all zero): a range around them that still shows the line.
        const double room = std::max(1.0, std::abs(maximum) * 0.1);
        // All zeros in FromZero grow upwards only, to 0 to 1, keeping the baseline at the bottom.
        // In Zoom, values all at 30 get room 3 and the range 27 to 33.
        if (chart.yAxisStyle == YAxis::FromZero && minimum == 0)
            maximum += room;
        else {
            minimum -= room;
            maximum += room;
        }
    }
    // A tick count of 0 tells addAxes to choose round numbers itself.
    return {minimum, maximum, 0};
}

// The style is an argument and need not match p.drawStyle, so one set of properties can be drawn
// either way.
void BuildChart(QChart& chart, const GraphProperties& p, DrawStyle style) {
    clearChart(chart);
    const ChartColors colors = ResolveColors(p, style);
    chart.setAnimationOptions(QChart::NoAnimation);
    chart.setBackgroundRoundness(0);
    chart.setBackgroundBrush(colors.background);
    chart.setBackgroundPen(Qt::NoPen);
    chart.setTitle(p.graphTitle);
    chart.setTitleBrush(colors.foreground);
    const ChartFonts& fonts = StyleFonts();
    chart.setTitleFont(fonts.title);
    chart.legend()->setLabelColor(colors.foreground);
    chart.legend()->setFont(fonts.legend);
    chart.legend()->setAlignment(Qt::AlignRight);
    chart.legend()->setMarkerShape(QLegend::MarkerShapeFromSeries); // a piece of each line, its pattern too

    const Axes axes = addAxes(chart, p, colors);
    if (p.isBars()) {
        addBars(chart, p, colors, axes);
        // Set explicitly because the legend outlives a rebuild and may still be visible from a
        // plot with overlays. Returning here also leaves the overlays out.
        chart.legend()->setVisible(false);
        return;
    }
    // The minimum is read back from the axis, not from ComputeYRange, since applyNiceNumbers may
    // have lowered it; sticks would otherwise start above the axis line.
    QXYSeries* data = lineFamilySeries(p, colors, axes.y->min());
    data->setName(p.leftTitle);
    attach(chart, data, axes);
    hideFromLegend(chart, data);
    addOverlays(chart, p, colors, axes);
}

} // namespace graph

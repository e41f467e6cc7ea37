// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/SearchPlot.h"

namespace graph {

// Fills the chart from a search's values, then picks label and tick spacing by count so the axis
// stays readable. The limits are exclusive: 30 points get a label every 10 and a tick every 5.
PointSpacing SpacingForCount(int pointCount) {
    if (pointCount < 15)
        return {1, 1};
    if (pointCount < 30)
        return {5, 2};
    if (pointCount < 50)
        return {10, 5};
    if (pointCount < 100)
        return {10, 10};
    return {20, 10};
}

void PlotSearchResults(GraphProperties& chart, const std::vector<double>& yValues, bool timeMode,
                       const QString& searchName) {
    const int n = int(yValues.size());
    // Must precede the loop, which writes into values by index.
    chart.setPointCount(n);
    for (int i = 0; i < n; ++i)
        chart.values[std::size_t(i)] = timeMode ? yValues[std::size_t(i)] / 60.0 : yValues[std::size_t(i)];
    const PointStyle first = chart.point(1);
    // Resizing styles new points only, so older ones are brought back to point 1's look here.
    chart.setEveryPointColor(first.color);
    chart.setEveryPointPattern(first.pattern);
    chart.timeMode = timeMode;
    chart.leftTitle = timeMode ? TimeAxisTitle : DistanceAxisTitle;
    chart.graphTitle = searchName;
    const PointSpacing spacing = SpacingForCount(n);
    chart.labelEvery = spacing.labelEvery;
    chart.tickEvery = spacing.tickEvery;
}

} // namespace graph

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Puts a finished search's plot-column values into the chart: one point per listed line, in
// listing order, minutes in time mode, the titles and the label and tick spacing for the count.

#include "graph/GraphProperties.h"

#include <QString>

#include <vector>

namespace graph {

struct PointSpacing {
    int labelEvery;
    int tickEvery;
    friend bool operator==(const PointSpacing&, const PointSpacing&) = default;
};

PointSpacing SpacingForCount(int pointCount);

inline const QString TimeAxisTitle = QStringLiteral("Time (minutes)");
inline const QString DistanceAxisTitle = QStringLiteral("Distance");

// Does not redraw; the caller draws and shows the window.
void PlotSearchResults(GraphProperties& chart, const std::vector<double>& yValues, bool timeMode,
                       const QString& searchName);

} // namespace graph

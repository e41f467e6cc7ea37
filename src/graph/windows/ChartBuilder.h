// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds the chart library's scene from the chart's properties: the data series of the chosen
// kind, the overlays, the axes with their spacing and titles, the colours. Every build starts
// from an empty chart, so a redraw never keeps a series of an earlier kind.

#include "graph/GraphProperties.h"

#include <QtCharts/QChart>

namespace graph {

struct YRange {
    double minimum;
    double maximum;
    int tickCount = 0; // tick marks including both ends; 0 lets the axis choose round numbers
};
// The Y range for the scaling code: from 0 (or the lowest value when below 0) up to the highest,
// zoomed onto the data with a margin, or the user's limits with ticks + 1 marks.
YRange ComputeYRange(const GraphProperties& chart);

// The width of a bar in entries.
inline constexpr double BarWidth = 0.6;

void BuildChart(QChart& chart, const GraphProperties& properties, DrawStyle style);

} // namespace graph

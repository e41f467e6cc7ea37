// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The overlay lines a mask asks for, each with the legend text that names it and its value.
// Values are in the chart's unit (minutes in time mode, where the texts show them as times).

#include "graph/OverlayValues.h"

#include <QString>

#include <vector>

namespace graph {

enum class OverlayKind { Mean, Minimum, Maximum, StdDevAbove, StdDevBelow, BestFit };

struct OverlayLine {
    OverlayKind kind;
    QString legend; // empty for a line that another line's entry names
    double first;   // value at entry 1
    double last;    // value at the last entry
};

// The value as the chart shows it: a time text in time mode, else two decimals.
QString ChartValueText(double value, bool timeMode);
// "Entry 5: 25:00.00" for the hover tip.
QString PointTipText(int entry, double value, bool timeMode);

std::vector<OverlayLine> OverlayLinesFor(int mask, const std::vector<double>& values, bool timeMode);

} // namespace graph

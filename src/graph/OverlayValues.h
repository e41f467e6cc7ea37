// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statistics the chart overlays on a line-family plot, computed from the plotted points:
// mean, extremes, sample standard deviation (divisor n - 1, as the statistics box shows it) and
// the least-squares line through (entry number, value) with entries counted from 1.

#include <optional>
#include <vector>

namespace graph {

struct OverlayValues {
    double mean = 0;
    double minimum = 0;
    double maximum = 0;
    double stdDev = 0; // 0 for a single point
    double slope = 0;  // per entry; 0 for a single point
    double intercept = 0;

    double fitAt(double entry) const { return intercept + slope * entry; }
};

// Nothing for no points.
std::optional<OverlayValues> ComputeOverlayValues(const std::vector<double>& values);

} // namespace graph

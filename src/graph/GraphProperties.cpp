// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/GraphProperties.h"

#include <algorithm>

namespace graph {

// Keeps values and points the same length, at least one entry, and spreads one colour or pattern
// over the existing points.
void GraphProperties::setPointCount(int n) {
    const std::size_t count = std::size_t(std::max(n, 1));
    const PointStyle first = points.front();
    // Shrinking drops entries from the end; growing from 3 to 5 adds two zeros.
    values.resize(count, 0.0);
    points.resize(count, first);
}

void GraphProperties::setEveryPointColor(int color) {
    for (PointStyle& p : points)
        p.color = color;
}

void GraphProperties::setEveryPointPattern(int pattern) {
    for (PointStyle& p : points)
        p.pattern = pattern;
}

} // namespace graph

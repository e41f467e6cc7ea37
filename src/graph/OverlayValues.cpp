// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/OverlayValues.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace graph {

// Works in two passes, because the deviations summed in the second need the finished mean from the
// first. Spread, slope and intercept then follow from those sums.
std::optional<OverlayValues> ComputeOverlayValues(const std::vector<double>& values) {
    if (values.empty())
        return std::nullopt;
    const double n = double(values.size());
    OverlayValues result;
    result.mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    result.minimum = *low;
    result.maximum = *high;

    // Sums of deviations from the means: no cancellation when all values are large and close.
    const double meanEntry = (n + 1) / 2;
    double squares = 0;
    double crossProducts = 0;
    double entrySquares = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double dy = values[i] - result.mean;
        const double dx = double(i + 1) - meanEntry;
        squares += dy * dy;
        crossProducts += dx * dy;
        entrySquares += dx * dx;
    }
    // A single value would make both divisors zero, so deviation and slope keep their 0.
    if (values.size() > 1) {
        result.stdDev = std::sqrt(squares / (n - 1));
        result.slope = crossProducts / entrySquares;
    }
    // The fitted line passes through the mean entry and mean value. Values 1, 2, 6 give mean 3 at
    // entry 2, slope 5 / 2 = 2.5 and intercept 3 - 5 = -2.
    result.intercept = result.mean - result.slope * meanEntry;
    return result;
}

} // namespace graph

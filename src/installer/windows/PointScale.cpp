// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/PointScale.h"

#include "installer/windows/UiFonts.h"

#include <cstdint>

namespace installer {

// Converts between points and pixels, searching upwards where rounding falls short.
int PointScale::toPixels(int points, int dpi) {
    return PointsToPixels(points, dpi);
}

int PointScale::pointsCovering(int pixels, int dpi) {
    if (pixels <= 0 || dpi <= 0)
        return 0;
    // For 10 pixels at 96 dpi this starts at 7, which gives 9, so the loop ends at 8.
    int points = int(std::int64_t(pixels) * 72 / dpi);
    while (toPixels(points, dpi) < pixels)
        ++points;
    return points;
}

} // namespace installer

#include "installer/windows/PointScale.h"

#include <cstdint>

namespace installer {

int PointScale::toPixels(int points, int dpi)
{
    // n × dpi ÷ 72 rounded half away from zero, in 64 bits so no product overflows.
    const std::int64_t product = std::int64_t(points) * dpi;
    const std::int64_t half = product >= 0 ? 36 : -36;
    return int((product + half) / 72);
}

int PointScale::pointsAcross(int pixels) const
{
    if (pixels <= 0 || m_dpiX <= 0)
        return 0;
    int points = int(std::int64_t(pixels) * 72 / m_dpiX);
    while (x(points) < pixels)
        ++points;
    return points;
}

} // namespace installer

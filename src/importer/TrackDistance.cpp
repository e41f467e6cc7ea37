// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/TrackDistance.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>

namespace importer {

bool IsValidPosition(double latitude, double longitude) {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90 &&
           std::abs(longitude) <= 180;
}

void TrackLength::add(const TrackPoint& point) {
    if (m_previous) {
        double step = 0;
        GeographicLib::Geodesic::WGS84().Inverse(m_previous->latitude, m_previous->longitude, point.latitude,
                                                 point.longitude, step);
        m_metres += step;
    }
    m_previous = point;
}

} // namespace importer

// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/TrackDistance.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>

namespace importer {

// The limits themselves, the poles and the 180° meridian, are valid.
bool IsValidPosition(double latitude, double longitude) {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90 &&
           std::abs(longitude) <= 180;
}

namespace {

constexpr double NoFixDistance = 1000e3; // metres

double geodesic(const TrackPoint& from, const TrackPoint& to) {
    double metres = 0;
    GeographicLib::Geodesic::WGS84().Inverse(from.latitude, from.longitude, to.latitude, to.longitude,
                                             metres);
    return metres;
}

bool isZero(const TrackPoint& point) {
    return point.latitude == 0 && point.longitude == 0;
}

} // namespace

void TrackLength::add(const TrackPoint& point) {
    // Nothing is measured yet, so further points at 0 0 also end here until a real one arrives.
    if (isZero(point) && !m_previous) {
        m_zeroFirst = true;
        return;
    }
    if (m_zeroFirst) {
        m_zeroFirst = false;
        // A start at 0 0 counts only when the track goes on near it.
        if (const double fromZero = geodesic(TrackPoint{}, point); fromZero <= NoFixDistance)
            m_metres += fromZero;
    } else if (m_previous) {
        const double step = geodesic(*m_previous, point);
        // Returning before m_previous is set keeps the last real point. After a point at 50 10, a
        // 0 0 is dropped, and the next step is measured from 50 10.
        if (isZero(point) && step > NoFixDistance)
            return;
        m_metres += step;
    }
    // Reached also when a start at 0 0 was rejected: the track then begins here with no length.
    m_previous = point;
}

} // namespace importer

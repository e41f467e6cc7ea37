// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The length of a track on the WGS 84 ellipsoid: the sum of the geodesics between its points,
// taken as the points arrive, so that a track of any size needs only its last point.

#include <optional>

namespace importer {

struct TrackPoint {
    double latitude = 0;  // degrees, -90 to 90
    double longitude = 0; // degrees, -180 to 180
};

bool IsValidPosition(double latitude, double longitude);

class TrackLength {
public:
    // Adds the step from the previous point of the segment.
    void add(const TrackPoint& point);
    // The next point starts a new segment: the gap to it is not run.
    void endSegment() { m_previous.reset(); }
    double metres() const { return m_metres; }

private:
    std::optional<TrackPoint> m_previous;
    double m_metres = 0;
};

} // namespace importer

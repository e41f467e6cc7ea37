// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The length of a track on the WGS 84 ellipsoid: the sum of the geodesics between its points,
// taken as the points arrive, so that a track of any size needs only its last point.
// Apps write a point taken without a fix as 0° 0°: such a point more than 1000 km from the
// track's point before it (or, at the start, from the first point after it) is no place that
// was run through, and the distance runs on from the point before it to the next.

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
    void endSegment() {
        m_previous.reset();
        m_zeroFirst = false;
    }
    double metres() const { return m_metres; }

private:
    std::optional<TrackPoint> m_previous;
    bool m_zeroFirst = false; // the segment so far is points at 0° 0°, which the next one judges
    double m_metres = 0;
};

} // namespace importer

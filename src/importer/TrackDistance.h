#pragma once
// The length of a track on the WGS 84 ellipsoid: the sum of the geodesics between its points.

#include <QList>

namespace importer {

struct TrackPoint {
    double latitude = 0;  // degrees, -90 to 90
    double longitude = 0; // degrees, -180 to 180
};

bool IsValidPosition(double latitude, double longitude);

// Metres along the points in order; 0 for fewer than two points.
double GeodesicLength(const QList<TrackPoint>& points);

} // namespace importer

#include "importer/TrackDistance.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>

namespace importer {

bool IsValidPosition(double latitude, double longitude) {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90 &&
           std::abs(longitude) <= 180;
}

double GeodesicLength(const QList<TrackPoint>& points) {
    const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
    double metres = 0;
    for (qsizetype i = 1; i < points.size(); ++i) {
        double step = 0;
        wgs84.Inverse(points[i - 1].latitude, points[i - 1].longitude, points[i].latitude,
                      points[i].longitude, step);
        metres += step;
    }
    return metres;
}

} // namespace importer

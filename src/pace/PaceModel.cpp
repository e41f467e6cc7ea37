// SPDX-License-Identifier: GPL-3.0-or-later
#include "pace/PaceModel.h"

#include "pace/TimeText.h"

#include <cmath>

namespace pace {

// Converts one measured run, time T0 over distance D0, into speed, pace and predicted times or
// distances, under a constant or a slowing pace. The numeric functions do the arithmetic in
// kilometres and seconds, and the text functions hand their results to the formatters of TimeText.
// Miles appear only at the end, by dividing by KmPerMile.
double SpeedKmh(double T0, double D0) {
    return D0 / T0 * 3600;
}

double SpeedMph(double T0, double D0) {
    return SpeedKmh(T0, D0) / KmPerMile;
}

double ConstantPaceTime(double T0, double D0, double D) {
    return T0 * (D / D0);
}

std::string ConstantPaceTimeText(double T0, double D0, double D) {
    return FormatTime(ConstantPaceTime(T0, D0, D));
}

std::string ConstantPaceDistanceText(double T0, double D0, double T, bool isKm) {
    double d = D0 * T / T0;
    if (!isKm)
        d /= KmPerMile;
    return FormatDistance(d, isKm);
}

double Log2(double x) {
    return std::log(x) / std::log(2.0);
}

// The time grows with the distance and once more by 1 + g per doubling. With T0 = 2400, D0 = 10, D
// = 20 and g = 0.05, L is 1, f is 2520 and the result 5040.
double RealisticPaceTime(double T0, double D0, double D, double g) {
    const double L = Log2(D / D0);
    const double f = T0 * std::pow(1 + g, L);
    return f * D / D0;
}

std::string RealisticPaceTimeText(double T0, double D0, double D, double g) {
    return FormatTime(RealisticPaceTime(T0, D0, D, g));
}

double RealisticPaceDistance(double T0, double D0, double T, double g, bool isKm) {
    // At g = -0.5 the time no longer depends on the distance and the exponent is 0: the result is
    // then infinite or NaN, which the formatters show as an empty text.
    const double e = Log2(T / T0) / (1 + Log2(1 + g));
    // Inverts RealisticPaceTime: T / T0 equals D / D0 raised to 1 + log2(1 + g), so e is the
    // number of doublings.
    double d = std::pow(2.0, e) * D0;
    if (!isKm)
        d /= KmPerMile;
    return d;
}

std::string RealisticPaceDistanceText(double T0, double D0, double T, double g, bool isKm) {
    return FormatDistance(RealisticPaceDistance(T0, D0, T, g, isKm), isKm);
}

std::string SpeedKmhText(double T0, double D0) {
    return FormatNumber(SpeedKmh(T0, D0)) + " kph";
}

std::string SpeedMphText(double T0, double D0) {
    return FormatNumber(SpeedMph(T0, D0)) + " mph";
}

std::string PacePerKmText(double T0, double D0) {
    return ConstantPaceTimeText(T0, D0, 1) + " /km";
}

std::string PacePerMileText(double T0, double D0) {
    return ConstantPaceTimeText(T0, D0 / KmPerMile, 1) + " /mi";
}

std::string DistanceKmText(double D0) {
    return FormatDistance(D0, true);
}

std::string DistanceMilesText(double D0) {
    return FormatDistance(D0 / KmPerMile, false);
}

bool IsValidCorrection(double g) {
    return std::isfinite(g) && 1 + g > 0;
}

} // namespace pace

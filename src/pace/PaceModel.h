// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pace, speed and the two prediction models (constant pace, and realistic pace that slows by
// the correction g for every doubling of the distance). Distances in km, times in seconds.
// Callers guarantee T0, D0, D and T > 0 and 1 + g > 0.

#include <string>

namespace pace {

double SpeedKmh(double T0, double D0);
double SpeedMph(double T0, double D0);
double ConstantPaceTime(double T0, double D0, double D);
std::string ConstantPaceTimeText(double T0, double D0, double D);
std::string ConstantPaceDistanceText(double T0, double D0, double T, bool isKm);
double Log2(double x);
double RealisticPaceTime(double T0, double D0, double D, double g);
std::string RealisticPaceTimeText(double T0, double D0, double D, double g);
double RealisticPaceDistance(double T0, double D0, double T, double g, bool isKm);
std::string RealisticPaceDistanceText(double T0, double D0, double T, double g, bool isKm);

// The derived texts shown by the main window, the log and the report.
std::string SpeedKmhText(double T0, double D0);    // « 22.24 kph»
std::string SpeedMphText(double T0, double D0);    // « 13.82 mph»
std::string PacePerKmText(double T0, double D0);   // «2:41.8 /km»
std::string PacePerMileText(double T0, double D0); // «4:20 /mi»
std::string DistanceKmText(double D0);             // « 10.00 km»
std::string DistanceMilesText(double D0);          // «  6.21 mi»

// A correction of -100 % or less leaves the realistic model undefined.
bool IsValidCorrection(double g);

} // namespace pace

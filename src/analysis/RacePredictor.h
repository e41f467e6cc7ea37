// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Three published race-time models beside the main window's two, each written from its
// published definition. Times in seconds, distances in kilometres; callers pass T0, D0, D > 0.
//
// - Riegel (1981): T = T0 (D / D0)^1.06.
// - Cameron (1998): T = T0 (D / D0) f(D0) / f(D), f(m) = 13.49681 - 0.048865 m + 2.438936 / m^0.7905
//   with m in miles; defined while f stays positive (below about 276 miles).
// - Daniels and Gilbert (1979), VDOT: the oxygen cost of the run's mean speed v (metres per
//   minute), -4.60 + 0.182258 v + 0.000104 v^2, divided by the fraction of the maximum that can
//   be held for its time t (minutes), 0.8 + 0.1894393 e^(-0.012778 t) + 0.2989558 e^(-0.1932605 t);
//   a prediction is the time at which a run of the other distance gives the same VDOT.
// Standard C++ only.

#include <optional>
#include <string>
#include <vector>

namespace analysis {

inline constexpr double RiegelExponent = 1.06;

double RiegelTime(double T0, double D0, double D, double exponent = RiegelExponent);
std::optional<double> CameronTime(double T0, double D0, double D);
// Empty when the run is too slow for the model (no positive oxygen cost).
std::optional<double> Vdot(double seconds, double kilometres);
// The time over the distance that gives the VDOT; empty when there is none.
std::optional<double> VdotTime(double vdot, double kilometres);

struct RacePrediction {
    std::string name;
    double kilometres = 0;
    double constantPace = 0;
    double realisticPace = 0;
    double riegel = 0;
    std::optional<double> cameron;
    std::optional<double> daniels;
};

struct PredictorDistance {
    std::string name;
    double kilometres = 0;
};

// The distances predicted for when the distance grid has none: 1500 m, 5 km, 10 km, the half
// marathon and the marathon (21.0975 and 42.195 km).
const std::vector<PredictorDistance>& StandardRaceDistances();

// One row per distance for the reference run (T0 s over D0 km, correction g).
std::vector<RacePrediction> PredictRaces(double T0, double D0, double g,
                                         const std::vector<PredictorDistance>& distances);

} // namespace analysis

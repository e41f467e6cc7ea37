// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/RacePredictor.h"

#include "pace/PaceModel.h"
#include "pace/TimeText.h"

#include <cmath>

namespace analysis {
namespace {

// Predicts race times over other distances from one reference run. PredictRaces works out the
// run's VDOT once, then fills one row per distance from each model; a model without an answer
// leaves its optional empty and the rest of the row stands. The VDOT formula gives a value from a
// time, so VdotTime searches for the time that gives the value back. Distances come in as
// kilometres and are converted where a formula was fitted in other units, as with the miles here.
double cameronFactor(double kilometres) {
    const double miles = kilometres / pace::KmPerMile;
    return 13.49681 - 0.048865 * miles + 2.438936 / std::pow(miles, 0.7905);
}

// VDOT of a run of `metres` in `minutes`; not positive when the speed is below the model's.
double vdotOf(double metres, double minutes) {
    const double v = metres / minutes;
    // Negative below about 24.9 metres per minute, where the constant outweighs the speed terms;
    // Vdot then returns nothing.
    const double cost = -4.60 + 0.182258 * v + 0.000104 * v * v;
    // Falls from about 1.288 at zero minutes towards 0.8 for very long runs, so the division below
    // never meets a zero for a time of zero or more.
    const double fraction =
        0.8 + 0.1894393 * std::exp(-0.012778 * minutes) + 0.2989558 * std::exp(-0.1932605 * minutes);
    return cost / fraction;
}

} // namespace

double RiegelTime(double T0, double D0, double D, double exponent) {
    return T0 * std::pow(D / D0, exponent);
}

std::optional<double> CameronTime(double T0, double D0, double D) {
    const double from = cameronFactor(D0), to = cameronFactor(D);
    if (!(from > 0) || !(to > 0))
        return std::nullopt;
    return T0 * (D / D0) * from / to;
}

std::optional<double> Vdot(double seconds, double kilometres) {
    const double vdot = vdotOf(kilometres * 1000, seconds / 60);
    // The finite test matters for a time of zero, which makes the speed infinite.
    if (!std::isfinite(vdot) || vdot <= 0)
        return std::nullopt;
    return vdot;
}

std::optional<double> VdotTime(double vdot, double kilometres) {
    if (!(vdot > 0) || !(kilometres > 0))
        return std::nullopt;
    // VDOT falls as the time grows (both the speed and the held fraction drop), so the time
    // is found by halving an interval from a sprint at 2 km a minute to a week.
    const double metres = kilometres * 1000;
    // In minutes: for 10 km the search runs from 5 to 10080.
    double fast = metres / 2000, slow = 7 * 24 * 60.0;
    // Halving needs the wanted value between the two ends; outside them it would just close in on
    // one end and return a wrong time.
    if (vdotOf(metres, fast) < vdot || vdotOf(metres, slow) > vdot)
        return std::nullopt;
    // A fixed number of halvings needs no tolerance: a hundred shrink the interval beyond what a
    // double can resolve.
    for (int i = 0; i < 100; ++i) {
        // Too high a VDOT at the middle means that time is too fast, so the answer lies in the
        // slower half and the fast end moves up.
        const double middle = (fast + slow) / 2;
        (vdotOf(metres, middle) > vdot ? fast : slow) = middle;
    }
    return (fast + slow) / 2 * 60;
}

const std::vector<PredictorDistance>& StandardRaceDistances() {
    static const std::vector<PredictorDistance> distances = {
        {"1500 m", 1.5}, {"5 km", 5}, {"10 km", 10}, {"Half Marathon", 21.0975}, {"Marathon", 42.195}};
    return distances;
}

std::vector<RacePrediction> PredictRaces(double T0, double D0, double g,
                                         const std::vector<PredictorDistance>& distances) {
    // For a reference run too slow for the model, the daniels value stays empty in each row.
    const std::optional<double> vdot = Vdot(T0, D0);
    std::vector<RacePrediction> rows;
    for (const PredictorDistance& distance : distances) {
        const double D = distance.kilometres;
        RacePrediction row{distance.name,
                           D,
                           pace::ConstantPaceTime(T0, D0, D),
                           pace::RealisticPaceTime(T0, D0, D, g),
                           RiegelTime(T0, D0, D),
                           CameronTime(T0, D0, D),
                           std::nullopt};
        if (vdot)
            row.daniels = VdotTime(*vdot, D);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace analysis

#pragma once
// The correction g of the realistic model fitted to runs: the model says
// ln t = ln T0 + b (ln d - ln D0) with b = 1 + log2(1 + g), so a least-squares line of ln t
// on ln d gives b, and g = 2^(b - 1) - 1. The spread is the standard error of b carried over
// to g (dg/db = ln 2 * 2^(b - 1)).

#include "analysis/LoggedRuns.h"

#include <optional>
#include <vector>

namespace analysis {

struct FatigueFit {
    double g = 0;
    std::optional<double> spread; // one standard error; needs three runs or more
    int count = 0;                // runs used
    double exponent = 1;          // b
};

// Empty without two runs of different distances.
std::optional<FatigueFit> FitFatigue(const std::vector<LoggedRun>& runs);

} // namespace analysis

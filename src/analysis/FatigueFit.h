// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The correction g of the realistic model fitted to runs: the model says
// ln t = ln T0 + b (ln d - ln D0) with b = 1 + log2(1 + g), so a least-squares line of ln t
// on ln d gives b, and g = 2^(b - 1) - 1. The spread is the standard error of b carried over
// to g (dg/db = ln 2 * 2^(b - 1)).

#include "analysis/LoggedRuns.h"

#include <optional>

namespace analysis {

struct FatigueFit {
    double g = 0;
    std::optional<double> spread; // one standard error; needs three runs or more
    int count = 0;                // runs used
    double exponent = 1;          // b
};

class FatigueSums {
public:
    void add(const LoggedRun& run);
    // Empty without two runs of different distances.
    std::optional<FatigueFit> fit() const;
    long long count() const { return m_count; }

private:
    long long m_count = 0;
    double m_meanX = 0, m_meanY = 0; // of ln d and ln t
    double m_sxx = 0, m_sxy = 0, m_syy = 0;
};

} // namespace analysis

// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/FatigueFit.h"

#include <algorithm>
#include <cmath>

namespace analysis {

void FatigueSums::add(const LoggedRun& run) {
    const double x = std::log(run.kilometres), y = std::log(run.seconds);
    ++m_count;
    const double dx = x - m_meanX, dy = y - m_meanY;
    m_meanX += dx / double(m_count);
    m_meanY += dy / double(m_count);
    // The products of the deviations from the old and the new means (Welford).
    m_sxx += dx * (x - m_meanX);
    m_sxy += dx * (y - m_meanY);
    m_syy += dy * (y - m_meanY);
}

std::optional<FatigueFit> FatigueSums::fit() const {
    const double n = double(m_count);
    // All runs of one distance (to rounding): no slope to fit.
    if (m_count < 2 || !(m_sxx > 1e-12 * n))
        return std::nullopt;
    FatigueFit fit;
    fit.count = int(m_count);
    fit.exponent = m_sxy / m_sxx;
    fit.g = std::exp2(fit.exponent - 1) - 1;
    if (m_count >= 3) {
        // The residuals' sum of squares about the fitted line.
        const double residuals = std::max(0.0, m_syy - fit.exponent * m_sxy);
        const double slopeError = std::sqrt(residuals / (n - 2) / m_sxx);
        fit.spread = std::log(2.0) * std::exp2(fit.exponent - 1) * slopeError;
    }
    return fit;
}

} // namespace analysis

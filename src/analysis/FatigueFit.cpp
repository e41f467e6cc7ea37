#include "analysis/FatigueFit.h"

#include <cmath>

namespace analysis {

std::optional<FatigueFit> FitFatigue(const std::vector<LoggedRun>& runs) {
    const double n = double(runs.size());
    if (runs.size() < 2)
        return std::nullopt;
    double meanX = 0, meanY = 0;
    for (const LoggedRun& run : runs) {
        meanX += std::log(run.kilometres);
        meanY += std::log(run.seconds);
    }
    meanX /= n;
    meanY /= n;
    double sxx = 0, sxy = 0;
    for (const LoggedRun& run : runs) {
        const double dx = std::log(run.kilometres) - meanX;
        sxx += dx * dx;
        sxy += dx * (std::log(run.seconds) - meanY);
    }
    // All runs of one distance (to rounding): no slope to fit.
    if (!(sxx > 1e-12 * n))
        return std::nullopt;
    FatigueFit fit;
    fit.count = int(runs.size());
    fit.exponent = sxy / sxx;
    fit.g = std::exp2(fit.exponent - 1) - 1;
    if (runs.size() >= 3) {
        const double intercept = meanY - fit.exponent * meanX;
        double residuals = 0;
        for (const LoggedRun& run : runs) {
            const double r = std::log(run.seconds) - intercept - fit.exponent * std::log(run.kilometres);
            residuals += r * r;
        }
        const double slopeError = std::sqrt(residuals / (n - 2) / sxx);
        fit.spread = std::log(2.0) * std::exp2(fit.exponent - 1) * slopeError;
    }
    return fit;
}

} // namespace analysis

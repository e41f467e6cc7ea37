#pragma once
// The runs summed per calendar week (Monday to Sunday, ISO weeks), month or year.

#include "analysis/LoggedRuns.h"

#include <QString>

#include <vector>

namespace analysis {

enum class Period { Week, Month, Year };

struct PeriodTotal {
    QDate start;   // the period's first day
    QString label; // "2024-W05", "2024-02", "2024"
    int count = 0;
    double kilometres = 0;
    double seconds = 0;
};

// In order of time, periods without runs left out.
std::vector<PeriodTotal> SumByPeriod(const std::vector<LoggedRun>& runs, Period period);

// The average pace of a total, seconds per kilometre (time over distance).
inline double AveragePace(const PeriodTotal& total) {
    return total.seconds / total.kilometres;
}

} // namespace analysis

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The runs summed per calendar week (Monday to Sunday, ISO weeks), month and year, as they are
// read: one sum per period is kept, never the runs, so a log of any length fits.

#include "analysis/LoggedRuns.h"

#include <QString>

#include <array>
#include <map>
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

class RunTotals {
public:
    void add(const LoggedRun& run);
    // In order of time, periods without runs left out.
    std::vector<PeriodTotal> byPeriod(Period period) const;
    std::size_t runCount() const { return m_runs; }

private:
    std::array<std::map<QDate, PeriodTotal>, 3> m_sums; // by Period, keyed by the period's first day
    std::size_t m_runs = 0;
};

// The average pace of a total, seconds per kilometre (time over distance).
inline double AveragePace(const PeriodTotal& total) {
    return total.seconds / total.kilometres;
}

} // namespace analysis

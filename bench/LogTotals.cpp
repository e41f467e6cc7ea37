// SPDX-License-Identifier: GPL-3.0-or-later
// The Totals and Fatigue Factor windows' work without the windows, for the memory benchmark
// (scripts/memory-bench.sh): reads the log as they do, sums it per week, month and year, fits
// the correction, and prints the month sums, as its peer (mawk) does.
//
//   log_totals <log file>

#include "analysis/FatigueFit.h"
#include "analysis/RunTotals.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: log_totals <log file>\n");
        return 2;
    }
    analysis::RunTotals totals;
    analysis::FatigueSums fatigue;
    if (const std::optional<QString> failure =
            analysis::ScanLoggedRuns(QString::fromLocal8Bit(argv[1]), [&](const analysis::LoggedRun& run) {
                totals.add(run);
                fatigue.add(run);
            })) {
        std::fprintf(stderr, "%s\n", qPrintable(*failure));
        return 1;
    }
    for (const analysis::PeriodTotal& month : totals.byPeriod(analysis::Period::Month))
        std::printf("%s %d %.2f\n", qPrintable(month.label), month.count, month.kilometres);
    if (const std::optional<analysis::FatigueFit> fit = fatigue.fit())
        std::printf("g %.4f over %d runs\n", fit->g, fit->count);
    return 0;
}

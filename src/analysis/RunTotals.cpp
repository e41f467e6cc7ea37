// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/RunTotals.h"

#include <map>

namespace analysis {
namespace {

// Adds each run to a week, a month and a year sum in one pass. The date is reduced to its period's
// first day, which serves both as the map key that gathers the runs and as the date the label is
// made from. As the maps are sorted by that day, byPeriod only has to copy them out to be in time
// order.
QDate periodStart(const QDate& date, Period period) {
    switch (period) {
    case Period::Week:
        // Qt counts Monday as 1 and Sunday as 7, so a Wednesday goes back two days and a Monday
        // stays.
        return date.addDays(1 - date.dayOfWeek());
    case Period::Month:
        return QDate(date.year(), date.month(), 1);
    case Period::Year:
        return QDate(date.year(), 1, 1);
    }
    return date;
}

QString periodLabel(const QDate& start, Period period) {
    switch (period) {
    case Period::Week: {
        int year = 0;
        // The ISO year can differ from the calendar year of the start: Monday 30 December 2024
        // belongs to 2025-W01.
        const int week = start.weekNumber(&year);
        return QStringLiteral("%1-W%2").arg(year).arg(week, 2, 10, QLatin1Char('0'));
    }
    case Period::Month:
        return start.toString(QStringLiteral("yyyy-MM"));
    case Period::Year:
        return QString::number(start.year());
    }
    return {};
}

} // namespace

void RunTotals::add(const LoggedRun& run) {
    for (const Period period : {Period::Week, Period::Month, Period::Year}) {
        const QDate start = periodStart(run.date, period);
        // Looking up a new day creates an entry with count 0, which is how the next test knows to
        // set its start and label.
        PeriodTotal& total = m_sums[std::size_t(period)][start];
        if (total.count == 0) {
            total.start = start;
            total.label = periodLabel(start, period);
        }
        ++total.count;
        total.kilometres += run.kilometres;
        total.seconds += run.seconds;
    }
    ++m_runs;
}

std::vector<PeriodTotal> RunTotals::byPeriod(Period period) const {
    std::vector<PeriodTotal> ordered;
    for (const auto& [start, total] : m_sums[std::size_t(period)])
        ordered.push_back(total);
    return ordered;
}

} // namespace analysis

#include "analysis/RunTotals.h"

#include <map>

namespace analysis {
namespace {

QDate periodStart(const QDate& date, Period period) {
    switch (period) {
    case Period::Week:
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

std::vector<PeriodTotal> SumByPeriod(const std::vector<LoggedRun>& runs, Period period) {
    std::map<QDate, PeriodTotal> totals;
    for (const LoggedRun& run : runs) {
        const QDate start = periodStart(run.date, period);
        PeriodTotal& total = totals[start];
        total.start = start;
        ++total.count;
        total.kilometres += run.kilometres;
        total.seconds += run.seconds;
    }
    std::vector<PeriodTotal> ordered;
    for (auto& [start, total] : totals) {
        total.label = periodLabel(start, period);
        ordered.push_back(total);
    }
    return ordered;
}

} // namespace analysis

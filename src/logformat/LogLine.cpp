// SPDX-License-Identifier: GPL-3.0-or-later
#include "logformat/LogLine.h"

#include "pace/PaceModel.h"
#include "pace/TimeText.h"

#include <array>
#include <string>

namespace logformat {
namespace {

using settings::LogColumn;

// Builds one line of the run log from a run's time, distance and date. FormatLogLine() walks the
// optional columns in enum order, asks the settings' flag for each, and appends columnText() and a
// TAB for those switched on; the comment item and CR LF close the line. Nothing is kept between
// calls.
const std::array<const char*, 12> MonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string bracketed(const std::string& text, const char* unit) {
    return "(" + text + " " + unit + ")";
}

// The text of one of the eight optional columns.
std::string columnText(LogColumn column, double T0, double D0, const QDate& date) {
    const double miles = D0 / pace::KmPerMile;
    switch (column) {
    case LogColumn::Date:
        return FormatLogDate(date).toStdString();
    case LogColumn::Time:
        return pace::FormatTime(T0);
    case LogColumn::DistanceKm:
        return pace::FormatDistance(D0, true);
    case LogColumn::PaceKm:
        return bracketed(pace::ConstantPaceTimeText(T0, D0, 1), "/km");
    case LogColumn::SpeedKmh:
        return bracketed(pace::FormatNumber(pace::SpeedKmh(T0, D0)), "kph");
    case LogColumn::DistanceMiles:
        return pace::FormatDistance(miles, false);
    case LogColumn::PaceMile:
        return bracketed(pace::ConstantPaceTimeText(T0, miles, 1), "/mi");
    case LogColumn::SpeedMph:
        return bracketed(pace::FormatNumber(pace::SpeedMph(T0, D0)), "mph");
    case LogColumn::Comment:
        break;
    }
    // Reached for Comment, which FormatLogLine() writes itself after its loop.
    return {};
}

} // namespace

QString FormatLogDate(const QDate& date) {
    if (!date.isValid())
        return QString();
    // For 5 March 2005: day "05", entry 3 - 1 = 2 "Mar", and 2005 % 100 = 5 padded to "05".
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(MonthAbbreviations[std::size_t(date.month() - 1)]))
        .arg(date.year() % 100, 2, 10, QLatin1Char('0'));
}

QByteArray FormatLogLine(const settings::LogSettings& log, double T0, double D0, const QDate& date) {
    std::string line;
    for (int i = 0; i < settings::LogColumnCount - 1; ++i) {
        const auto column = LogColumn(i);
        // A column switched off leaves no TAB, so later fields move left; an invalid date gives
        // empty text but keeps its TAB.
        if (log.writes(column))
            line += columnText(column, T0, D0, date) + "\t";
    }
    line += log.writes(LogColumn::Comment) ? CommentPlaceholder.toStdString() : std::string(" ");
    line += "\r\n";
    return QByteArray::fromStdString(line);
}

} // namespace logformat

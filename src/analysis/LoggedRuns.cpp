// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/LoggedRuns.h"

#include "logformat/FieldSplitter.h"
#include "logformat/FieldValue.h"
#include "logformat/LineScanner.h"
#include "pace/TimeText.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace analysis {
namespace {

// Turns the text lines of a log into runs. ReadLoggedRun is the one gate: it splits a line and
// lets a run out only when date, time and distance are all usable, so the scan of a file and the
// walk over a search's listing accept exactly the same lines. A line that fails is passed over
// without a message, and nothing is remembered from one line to the next.
constexpr std::array<const char*, 12> Months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A '\r' or space left at the end of a field would make the length test of the date and the unit
// suffix test of the distance fail.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The distance field in its unit as the log writes it ("10.00 km", "750 m", "6.21 mi",
// "820 yds"), or a bare number, typed by hand, in kilometres. Any other text (a pace or a speed,
// when the settings write no distance) gives none.
std::optional<double> distanceKilometres(std::string_view field) {
    // Each suffix starts with its space, so " m" does not match the end of "10.00 km" and at most
    // one entry fits, whatever their order.
    static constexpr std::pair<std::string_view, double> Units[] = {
        {" km", 1}, {" m", 0.001}, {" mi", pace::KmPerMile}, {" yds", pace::KmPerMile / 1760}};
    double perUnit = 1;
    for (const auto& [suffix, kilometres] : Units) {
        if (endsWith(field, suffix)) {
            field.remove_suffix(suffix.size());
            perUnit = kilometres;
            break;
        }
    }
    // Checked after the unit is cut off: "12.0 km/h" does not end in " km", keeps its letters and
    // is refused here, as is a pace with a colon.
    if (field.find_first_not_of("0123456789., ") != std::string_view::npos)
        return std::nullopt;
    bool isTime = false;
    return logformat::ReadFieldValue(field, isTime) * perUnit;
}

} // namespace

QDate ReadLogDate(std::string_view field) {
    field = trimmed(field);
    // The fixed length comes first, as the indexes and substr positions below rely on nine
    // characters.
    if (field.size() != 9 || field[2] != '-' || field[6] != '-')
        return {};
    int month = 0;
    for (std::size_t i = 0; i < Months.size(); ++i)
        if (field.substr(3, 3) == Months[i])
            month = int(i) + 1;
    // Gives -1 for anything but two digits, which the test below tells apart from a real 0 such as
    // the year 00.
    const auto digits = [](std::string_view two) {
        return (two[0] >= '0' && two[0] <= '9' && two[1] >= '0' && two[1] <= '9')
                   ? (two[0] - '0') * 10 + (two[1] - '0')
                   : -1;
    };
    const int day = digits(field.substr(0, 2)), year = digits(field.substr(7, 2));
    if (month == 0 || day < 0 || year < 0)
        return {};
    // The day is not checked against the month here: "31-Feb-95" gives an invalid QDate, which
    // ReadLoggedRun refuses.
    return QDate(year >= 80 ? 1900 + year : 2000 + year, month, day);
}

std::optional<LoggedRun> ReadLoggedRun(std::string_view line) {
    logformat::FieldSplitter splitter;
    splitter.setLine(line);
    const QDate date = ReadLogDate(splitter.field(1));
    bool isTime = false;
    const double seconds = logformat::ReadFieldValue(splitter.field(2), isTime);
    const std::optional<double> kilometres = distanceKilometres(trimmed(splitter.field(3)));
    // Written as !(x > 0) so that NaN is refused too. Later steps need this: the fatigue fit takes
    // logarithms of both values and the average pace divides by the kilometres.
    if (!date.isValid() || !(seconds > 0) || !kilometres || !(*kilometres > 0) || !std::isfinite(seconds) ||
        !std::isfinite(*kilometres))
        return std::nullopt;
    return LoggedRun{date, seconds, *kilometres};
}

std::optional<QString> ScanLoggedRuns(const QString& hostPath, const RunHandler& onRun) {
    return logformat::ScanLines(hostPath, nullptr, [&onRun](std::string_view line) {
        if (const std::optional<LoggedRun> run = ReadLoggedRun(line))
            onRun(*run);
    });
}

void ForEachLoggedRun(const std::vector<std::string>& lines, const RunHandler& onRun) {
    for (const std::string& line : lines)
        if (const std::optional<LoggedRun> run = ReadLoggedRun(line))
            onRun(*run);
}

} // namespace analysis

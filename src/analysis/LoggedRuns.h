// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The runs of a log read back the way the searches read it: lines split on TAB by the search
// library's splitter, field 1 the date, 2 the time and 3 the distance, each value read by the
// search library's value reader. Lines whose three fields do not give a date, a time and a
// distance are not runs (a log written with other columns, notes, empty lines).

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace analysis {

struct LoggedRun {
    QDate date;
    double seconds = 0;
    double kilometres = 0;
};

// "20-Dec-95": two-digit years from 80 on are 19xx, below 80 20xx.
QDate ReadLogDate(std::string_view field);

std::optional<LoggedRun> ReadLoggedRun(std::string_view line);

using RunHandler = std::function<void(const LoggedRun& run)>;

// Calls onRun for each run of the log, in file order, holding no more than a line; empty on
// success, else the reason the log could not be read.
std::optional<QString> ScanLoggedRuns(const QString& hostPath, const RunHandler& onRun);
// The runs among lines already read (a search's listing).
void ForEachLoggedRun(const std::vector<std::string>& lines, const RunHandler& onRun);

} // namespace analysis

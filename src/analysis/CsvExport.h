// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comma-separated values as RFC 4180 has them: CR LF after every row, a field holding a comma,
// a double quote, CR or LF enclosed in double quotes with its quotes doubled, a header row
// first. The log's lines become rows by their TAB-separated fields.

#include "settings/LogSettings.h"

#include <QByteArray>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

namespace analysis {

QByteArray CsvField(const QByteArray& field);
QByteArray CsvRow(const QList<QByteArray>& fields);

// The log as a spreadsheet reads it: whatever columns the settings write, the same plain
// columns (LogCsvColumns) of numbers worked out from each line's date, time and distance:
// the date in ISO 8601, durations and paces in seconds, distances and speeds in decimals with
// a point. A column whose number a line does not give (a note, a column the log does not
// write) holds the line's own text for it, if any; the comment is the line's comment.
class LogCsv {
public:
    explicit LogCsv(const settings::LogSettings& log);
    // One line of the log, with or without its line break; empty lines are left out.
    void addLine(std::string_view line);
    const QByteArray& bytes() const { return m_csv; }

private:
    settings::LogSettings m_log;
    QByteArray m_csv;
};

// "Date", "Duration (s)", "Duration (h:mm:ss)", "Distance (km)", "Distance (mi)", "Pace (s/km)",
// "Pace (s/mi)", "Speed (km/h)", "Speed (mph)", "Comment".
QStringList LogCsvColumns();

// Header row from the names, then each line split on TAB: fields beyond the header's count are
// the comment's (TABs the user typed into it) and stay one field with their TABs; a short line
// is padded with empty fields. Empty lines are left out.
QByteArray CsvOfLines(const QStringList& header, const std::vector<std::string>& lines);

// The searches' names of fields 1 to n ("Date", "Run Time", "Run Distance", "Column 4", ...).
QStringList SearchColumnNames(int count);

} // namespace analysis

#pragma once
// Comma-separated values as RFC 4180 has them: CR LF after every row, a field holding a comma,
// a double quote, CR or LF enclosed in double quotes with its quotes doubled, a header row
// first. The log's lines become rows by their TAB-separated fields.

#include "settings/LogSettings.h"

#include <QByteArray>
#include <QStringList>

#include <string>
#include <vector>

namespace analysis {

QByteArray CsvField(const QByteArray& field);
QByteArray CsvRow(const QList<QByteArray>& fields);

// The names of the columns the settings write, in the line's order.
QStringList LogColumnNames(const settings::LogSettings& log);

// Header row from the names, then each line split on TAB: fields beyond the header's count are
// the comment's (TABs the user typed into it) and stay one field with their TABs; a short line
// is padded with empty fields. Empty lines are left out.
QByteArray CsvOfLines(const QStringList& header, const std::vector<std::string>& lines);

// The searches' names of fields 1 to n ("Date", "Run Time", "Run Distance", "Column 4", ...).
QStringList SearchColumnNames(int count);

} // namespace analysis

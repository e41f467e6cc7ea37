// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/CsvExport.h"

#include "analysis/LoggedRuns.h"
#include "logformat/FieldValue.h"
#include "pace/TimeText.h"
#include "search/SearchDefinitions.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace analysis {

// A field such as a"b comes out as "a""b"; one without special characters is returned unchanged.
QByteArray CsvField(const QByteArray& field) {
    const bool quoted =
        field.contains(',') || field.contains('"') || field.contains('\r') || field.contains('\n');
    if (!quoted)
        return field;
    QByteArray text = field;
    // Inner quotes are doubled before the outer ones are added, or the enclosing pair would be
    // doubled as well.
    text.replace("\"", "\"\"");
    return '"' + text + '"';
}

// Empty fields still get their commas, so the column count holds. An empty list gives a bare CR
// LF, which is why callers skip empty lines themselves.
QByteArray CsvRow(const QList<QByteArray>& fields) {
    QByteArray row;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row += ',';
        row += CsvField(fields[i]);
    }
    return row + "\r\n";
}

namespace {

// The line without its break, split on TAB into `columns` fields: fields beyond are the last
// one's (TABs typed into a comment), a short line is padded with empty fields.
QList<QByteArray> splitLine(QByteArray text, qsizetype columns) {
    while (text.endsWith('\r') || text.endsWith('\n'))
        text.chop(1);
    // An empty list tells the caller to skip the line. A line of TABs alone is not empty and
    // becomes a row of empty fields.
    if (text.isEmpty())
        return {};
    QList<QByteArray> fields = text.split('\t');
    if (fields.size() > columns) {
        // The surplus is taken before `fields` is cut. With 3 columns, a, b, c, d becomes a, b and
        // "c TAB d". `columns` must be at least 1, which both callers ensure.
        const QList<QByteArray> rest = fields.mid(columns - 1);
        fields = fields.mid(0, columns - 1);
        fields << rest.join('\t');
    }
    while (fields.size() < columns)
        fields << QByteArray();
    return fields;
}

// A decimal with a point and at most `decimals` places, trailing zeros left out.
QByteArray plainNumber(double value, int decimals) {
    QByteArray text = QByteArray::number(value, 'f', decimals);
    // Without this test a whole number such as "100" would lose its zeros. With 3 decimals, 5.25
    // goes from "5.250" to "5.25" and 10 from "10.000" to "10".
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    return text;
}

// «1:02:03», with hundredths when the time has them («0:00:56.90»).
QByteArray clockText(double seconds) {
    // The whole time is rounded once, before it is split, so 59.999 s carries over to 0:01:00 and
    // never shows 60 seconds.
    const long long hundredths = std::llround(seconds * 100);
    const long long whole = hundredths / 100;
    QByteArray text = QStringLiteral("%1:%2:%3")
                          .arg(whole / 3600)
                          .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
                          .arg(whole % 60, 2, 10, QLatin1Char('0'))
                          .toLatin1();
    // Padding on the left keeps 5 hundredths as ".05" rather than ".5".
    if (hundredths % 100 != 0)
        text += '.' + QByteArray::number(hundredths % 100).rightJustified(2, '0');
    return text;
}

// A distance field's kilometres ("10.00 km", "750 m") or miles ("6.21 mi", "875 yds").
double distanceValue(const QByteArray& field, double smallUnitsPerUnit, const char* smallUnit) {
    bool isTime = false;
    const double value = logformat::ReadFieldValue(field.toStdString(), isTime);
    // The callers' unit starts with a blank: " m" matches "750 m", giving 0.75, but not "10.00
    // km", which a plain "m" would also match.
    return field.trimmed().endsWith(smallUnit) ? value / smallUnitsPerUnit : value;
}

// Keeps zero, negative, infinite and NaN values out of the divisions whose results are shown.
bool positive(double value) {
    return std::isfinite(value) && value > 0;
}

} // namespace

// The order must match the values addLine puts in its row, as nothing else ties a name to its
// number.
QStringList LogCsvColumns() {
    return {QStringLiteral("Date"),
            QStringLiteral("Duration (s)"),
            QStringLiteral("Duration (h:mm:ss)"),
            QStringLiteral("Distance (km)"),
            QStringLiteral("Distance (mi)"),
            QStringLiteral("Pace (s/km)"),
            QStringLiteral("Pace (s/mi)"),
            QStringLiteral("Speed (km/h)"),
            QStringLiteral("Speed (mph)"),
            QStringLiteral("Comment")};
}

// The header is written here, so a log without lines still gives a valid table. The settings are
// held by value, so the column layout stays the same for all lines.
LogCsv::LogCsv(const settings::LogSettings& log) : m_log(log) {
    QList<QByteArray> names;
    for (const QString& name : LogCsvColumns())
        names << name.toUtf8();
    m_csv = CsvRow(names);
}

void LogCsv::addLine(std::string_view line) {
    using settings::LogColumn;
    // The line's fields by the column each stands for; columns not written stay empty.
    std::array<QByteArray, settings::LogColumnCount> field;
    std::vector<LogColumn> written;
    // Fields carry no names, so their position among the written columns is all that identifies
    // them. With two columns written, the third field is the comment, along with any TABs in it.
    for (int i = 0; i < settings::LogColumnCount - 1; ++i)
        if (m_log.writes(LogColumn(i)))
            written.push_back(LogColumn(i));
    written.push_back(LogColumn::Comment); // every line ends in one
    const QList<QByteArray> fields =
        splitLine(QByteArray(line.data(), qsizetype(line.size())), qsizetype(written.size()));
    if (fields.isEmpty())
        return;
    // splitLine returned exactly written.size() fields, so the index stays in range even for a
    // short line.
    for (std::size_t i = 0; i < written.size(); ++i)
        field[std::size_t(written[i])] = fields[qsizetype(i)];
    const auto text = [&field](LogColumn column) { return field[std::size_t(column)]; };

    const QDate date = ReadLogDate(text(LogColumn::Date).toStdString());
    bool isTime = false;
    const double seconds = logformat::ReadFieldValue(text(LogColumn::Time).toStdString(), isTime);
    double km = distanceValue(text(LogColumn::DistanceKm), 1000, " m");
    // Miles count only when the kilometres give no positive number: "875 yds" is 875 / 1760 miles,
    // then converted.
    if (!positive(km))
        km = distanceValue(text(LogColumn::DistanceMiles), 1760, " yds") * pace::KmPerMile;
    const bool timed = positive(seconds), measured = positive(km);
    // Miles are worked out from km even if the line gave miles, so both units describe the same
    // distance.
    const double miles = km / pace::KmPerMile;
    // Picks the computed number when its inputs are known, otherwise the line's own text, so notes
    // and unreadable values are not lost.
    const auto either = [](bool known, const QByteArray& number, const QByteArray& shown) {
        return known ? number : shown.trimmed();
    };
    // 10 km in 3000 s gives "3000", "0:50:00", "10", a pace of "300" s/km and a speed of "12"
    // km/h. Without a time the clock column stays empty, since the column before it already holds
    // the line's text.
    m_csv += CsvRow({
        either(date.isValid(), date.toString(Qt::ISODate).toLatin1(), text(LogColumn::Date)),
        either(timed, plainNumber(seconds, 2), text(LogColumn::Time)),
        either(timed, clockText(seconds), {}),
        either(measured, plainNumber(km, 3), text(LogColumn::DistanceKm)),
        either(measured, plainNumber(miles, 3), text(LogColumn::DistanceMiles)),
        either(timed && measured, plainNumber(seconds / km, 1), text(LogColumn::PaceKm)),
        either(timed && measured, plainNumber(seconds / miles, 1), text(LogColumn::PaceMile)),
        either(timed && measured, plainNumber(km * 3600 / seconds, 2), text(LogColumn::SpeedKmh)),
        either(timed && measured, plainNumber(miles * 3600 / seconds, 2), text(LogColumn::SpeedMph)),
        text(LogColumn::Comment),
    });
}

QByteArray CsvOfLines(const QStringList& header, const std::vector<std::string>& lines) {
    QList<QByteArray> names;
    for (const QString& name : header)
        names << name.toUtf8();
    QByteArray csv = CsvRow(names);
    // An empty header still needs one column for splitLine; each line then stays a single field.
    const qsizetype columns = std::max<qsizetype>(1, header.size());
    for (const std::string& line : lines) {
        const QList<QByteArray> fields = splitLine(QByteArray::fromStdString(line), columns);
        if (!fields.isEmpty())
            csv += CsvRow(fields);
    }
    return csv;
}

QStringList SearchColumnNames(int count) {
    const QStringList restrict = search::RestrictListItems(); // item k names field k
    QStringList names;
    // Counting starts at 1, so item 0 of the list is never used as a name. Fields past its end get
    // a numbered name, and a count of 0 gives an empty list.
    for (int field = 1; field <= count; ++field)
        names << (field < restrict.size() ? restrict[field] : QStringLiteral("Column %1").arg(field));
    return names;
}

} // namespace analysis

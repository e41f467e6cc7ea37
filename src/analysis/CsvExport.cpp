#include "analysis/CsvExport.h"

#include "search/SearchDefinitions.h"

#include <algorithm>

namespace analysis {

QByteArray CsvField(const QByteArray& field) {
    const bool quoted =
        field.contains(',') || field.contains('"') || field.contains('\r') || field.contains('\n');
    if (!quoted)
        return field;
    QByteArray text = field;
    text.replace("\"", "\"\"");
    return '"' + text + '"';
}

QByteArray CsvRow(const QList<QByteArray>& fields) {
    QByteArray row;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row += ',';
        row += CsvField(fields[i]);
    }
    return row + "\r\n";
}

QStringList LogColumnNames(const settings::LogSettings& log) {
    static const char* const names[settings::LogColumnCount] = {
        "Date",          "Time",          "Distance (km)", "Pace (min/km)", "Speed (km/h)",
        "Distance (mi)", "Pace (min/mi)", "Speed (mph)",   "Comment"};
    QStringList columns;
    for (int i = 0; i < settings::LogColumnCount - 1; ++i)
        if (log.writes(settings::LogColumn(i)))
            columns << QString::fromLatin1(names[i]);
    columns << QString::fromLatin1(names[settings::LogColumnCount - 1]); // every line ends in one
    return columns;
}

QByteArray CsvOfLines(const QStringList& header, const std::vector<std::string>& lines) {
    QList<QByteArray> names;
    for (const QString& name : header)
        names << name.toUtf8();
    QByteArray csv = CsvRow(names);
    const qsizetype columns = std::max<qsizetype>(1, header.size());
    for (const std::string& line : lines) {
        QByteArray text = QByteArray::fromStdString(line);
        while (text.endsWith('\r') || text.endsWith('\n'))
            text.chop(1);
        if (text.isEmpty())
            continue;
        QList<QByteArray> fields = text.split('\t');
        if (fields.size() > columns) {
            const QList<QByteArray> rest = fields.mid(columns - 1);
            fields = fields.mid(0, columns - 1);
            fields << rest.join('\t');
        }
        while (fields.size() < columns)
            fields << QByteArray();
        csv += CsvRow(fields);
    }
    return csv;
}

QStringList SearchColumnNames(int count) {
    const QStringList restrict = search::RestrictListItems(); // item k names field k
    QStringList names;
    for (int field = 1; field <= count; ++field)
        names << (field < restrict.size() ? restrict[field] : QStringLiteral("Column %1").arg(field));
    return names;
}

} // namespace analysis

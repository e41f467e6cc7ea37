#include "importer/XmlValues.h"

#include <cmath>

namespace importer {

std::optional<double> ReadXmlNumber(QStringView text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QDateTime> ReadXmlTime(QStringView text) {
    const QDateTime time = QDateTime::fromString(text.trimmed().toString(), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time.toUTC();
}

QString XmlFailure(const QXmlStreamReader& xml) {
    return QStringLiteral("It is not well-formed XML (line %1, column %2: %3).")
        .arg(xml.lineNumber())
        .arg(xml.columnNumber())
        .arg(xml.errorString());
}

} // namespace importer

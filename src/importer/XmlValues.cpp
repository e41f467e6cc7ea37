// SPDX-License-Identifier: GPL-3.0-or-later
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

std::optional<QString> OpenDocument(QXmlStreamReader& xml, QLatin1String root, const char* kind) {
    if (!xml.readNextStartElement())
        return xml.hasError() ? XmlFailure(xml) : QStringLiteral("It holds no XML document.");
    if (xml.name() != root)
        return QStringLiteral("It is not a %1 file (its document is <%2>).")
            .arg(QLatin1String(kind), xml.name().toString());
    return std::nullopt;
}

std::optional<QString>
ForEachElement(QXmlStreamReader& xml,
               const std::function<std::optional<QString>(QStringView name)>& onElement) {
    std::optional<QString> problem;
    while (!problem && !xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            problem = onElement(xml.name());
    }
    if (xml.hasError())
        return XmlFailure(xml);
    return problem;
}

} // namespace importer

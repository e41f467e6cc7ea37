#pragma once
// What the GPX and TCX readers share: values in XML text read strictly, and the message for a
// document the stream reader refused.

#include <QDateTime>
#include <QString>
#include <QXmlStreamReader>

#include <optional>

namespace importer {

// A number in XML text (blanks around it allowed); empty when it is not one or not finite.
std::optional<double> ReadXmlNumber(QStringView text);
// An ISO 8601 time ("2024-05-01T07:30:00Z", offsets and fractions allowed), as UTC.
std::optional<QDateTime> ReadXmlTime(QStringView text);
// "It is not well-formed XML (line 3, column 7: ...)."
QString XmlFailure(const QXmlStreamReader& xml);

} // namespace importer

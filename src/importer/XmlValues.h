// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the GPX and TCX readers share: values in XML text read strictly, and the message for a
// document the stream reader refused.

#include <QDateTime>
#include <QString>
#include <QXmlStreamReader>

#include <functional>
#include <optional>

namespace importer {

// A number in XML text (blanks around it allowed); empty when it is not one or not finite.
std::optional<double> ReadXmlNumber(QStringView text);
// An ISO 8601 time ("2024-05-01T07:30:00Z", offsets and fractions allowed), as UTC; one without
// a zone designator is UTC too, and a date alone its midnight in UTC.
std::optional<QDateTime> ReadXmlTime(QStringView text);
// The same two from UTF-8 text, as a stream parser hands it over. The forms watches write
// ("47.1234567", "2024-05-01T07:30:00Z", "...00.250+02:00") are read from the bytes, without a
// QString or a QDateTime; any other text is read as above. A time is milliseconds since the
// epoch.
std::optional<double> ReadXmlNumber(QByteArrayView utf8);
std::optional<qint64> ReadXmlMSecs(QByteArrayView utf8);
// True when the text holds nothing but XML's blanks (space, TAB, CR, LF), or nothing.
bool IsBlankXml(QByteArrayView utf8);
// "It is not well-formed XML (line 3, column 7: ...)."
QString XmlFailure(const QXmlStreamReader& xml);

// Reads up to the document element; the reason when there is none or it is not `root`
// ("It is not a GPX file ..." with kind "GPX").
std::optional<QString> OpenDocument(QXmlStreamReader& xml, QLatin1String root, const char* kind);

// Walks the rest of the document and calls onElement with the name of every element, wherever
// it sits, until one returns a problem; onElement may read the element through or leave it to
// the walk. The reader's own error (a broken document) wins over the problem.
std::optional<QString>
ForEachElement(QXmlStreamReader& xml,
               const std::function<std::optional<QString>(QStringView name)>& onElement);

} // namespace importer

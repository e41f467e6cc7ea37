// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/XmlValues.h"

#include <charconv>
#include <cmath>

namespace importer {

namespace {

// GPX and TCX times are UTC: one without a zone designator is given "Z" (a date alone its
// midnight), so that it is read as the programs that write them mean it, never in the zone of
// the machine that reads it.
QString withZone(QString time) {
    const qsizetype dayTime = time.indexOf(QLatin1Char('T'), 0, Qt::CaseInsensitive);
    if (dayTime < 0)
        return time + QStringLiteral("T00:00:00Z");
    // Only the part after the T is searched, as the hyphens of the date would pass for an offset.
    // "2024-07-01T08:30:00" leaves "08:30:00", which has no zone and is given its "Z".
    const QStringView rest = QStringView(time).sliced(dayTime + 1);
    if (rest.contains(QLatin1Char('Z'), Qt::CaseInsensitive) || rest.contains(QLatin1Char('+')) ||
        rest.contains(QLatin1Char('-')))
        return time;
    return time + QLatin1Char('Z');
}

bool isXmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Narrows the view without copying, so the result lives only as long as the caller's bytes.
QByteArrayView trimmedXml(QByteArrayView text) {
    while (!text.isEmpty() && isXmlBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isXmlBlank(text.back()))
        text.chop(1);
    return text;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal number of the digits at text[from, from + count), or -1 when one is no digit.
int digitsAt(QByteArrayView text, qsizetype from, qsizetype count) {
    // The caller must make sure that the range lies within the text; the counts used here, four at
    // most, cannot overflow an int.
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (!isDigit(text[i]))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; commonTimeForm tests it before it calls.
int daysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
qint64 daysSinceEpoch(int year, int month, int day) {
    // The divisions below round toward zero, which is right only for years from 1 on;
    // commonTimeForm lets no smaller one through. For 1970-01-01 the shifted year is 1969, the era
    // 4 and the year of the era 369.
    const int shifted = month <= 2 ? year - 1 : year; // years from March, so that February is last
    const int era = shifted / 400;
    const int yearOfEra = shifted - era * 400;
    // Counts from 1 March: January is month 10, so 1 January gives (153 * 10 + 2) / 5 = 306.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01, 4 * 146097 + 135080 - 719468 = 0.
    return qint64(era) * 146097 + dayOfEra - 719468;
}

// "YYYY-MM-DDTHH:MM:SS", one to three digits of a fraction, then "Z", "+HH:MM" / "-HH:MM" or
// nothing (UTC as well); empty for any other form (which may still be a time).
std::optional<qint64> commonTimeForm(QByteArrayView text) {
    // The length is tested first, which makes every fixed index up to 18 valid.
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    // digitsAt's -1 fails these ranges too, so a letter among the digits is caught here. The month
    // is tested before daysInMonth uses it.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    qsizetype at = 19;
    int millis = 0;
    if (at < text.size() && text[at] == '.') {
        qsizetype digits = 0;
        while (at + 1 + digits < text.size() && isDigit(text[at + 1 + digits]))
            ++digits;
        // A longer fraction is left to the general reader in ReadXmlTime.
        if (digits < 1 || digits > 3)
            return std::nullopt;
        // Scaled by the number of digits: ".5" is 500 ms, ".25" is 250 and ".125" is 125.
        millis = digitsAt(text, at + 1, digits) * (digits == 1 ? 100 : digits == 2 ? 10 : 1);
        at += 1 + digits;
    }
    int offsetMinutes = 0;
    const QByteArrayView zone = text.sliced(at);
    if (!zone.isEmpty() && zone != "Z") {
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':')
            return std::nullopt;
        const int offsetHours = digitsAt(zone, 1, 2);
        const int offsetRest = digitsAt(zone, 4, 2);
        if (offsetHours < 0 || offsetHours > 14 || offsetRest < 0 || offsetRest > 59)
            return std::nullopt;
        // The sign covers hours and minutes alike: "-03:30" is -210.
        offsetMinutes = (zone[0] == '-' ? -1 : 1) * (offsetHours * 60 + offsetRest);
    }
    // The offset is taken off to reach UTC: 10:00:00+02:00 becomes 08:00:00. The day count is a
    // qint64, so the product does not overflow an int.
    const qint64 seconds = daysSinceEpoch(year, month, day) * 86400 + hour * 3600 + minute * 60 + second -
                           qint64(offsetMinutes) * 60;
    return seconds * 1000 + millis;
}

} // namespace

std::optional<double> ReadXmlNumber(QStringView text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QDateTime> ReadXmlTime(QStringView text) {
    const QDateTime time = QDateTime::fromString(withZone(text.trimmed().toString()), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time.toUTC();
}

// Tries the bytes directly and converts to a QString only when that fails, so the QStringView
// overload has the last word on unusual forms.
std::optional<double> ReadXmlNumber(QByteArrayView utf8) {
    QByteArrayView text = trimmedXml(utf8);
    // std::from_chars takes no "+", and would read "+-1" once it was skipped.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text = text.sliced(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12abc" stops at the "a" and is not taken as 12.
    if (error == std::errc() && end == text.data() + text.size() && !text.isEmpty())
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    return ReadXmlNumber(QString::fromUtf8(utf8));
}

bool IsBlankXml(QByteArrayView utf8) {
    return trimmedXml(utf8).isEmpty();
}

// Milliseconds since 1970 in UTC. The common form is worked out by hand without building a
// QDateTime; whatever it declines goes to ReadXmlTime, which decides whether it is a time.
std::optional<qint64> ReadXmlMSecs(QByteArrayView utf8) {
    if (const auto common = commonTimeForm(trimmedXml(utf8)))
        return common;
    const auto time = ReadXmlTime(QString::fromUtf8(utf8));
    return time ? std::optional<qint64>(time->toMSecsSinceEpoch()) : std::nullopt;
}

QString XmlFailure(const QXmlStreamReader& xml) {
    return QStringLiteral("It is not well-formed XML (line %1, column %2: %3).")
        .arg(xml.lineNumber())
        .arg(xml.columnNumber())
        .arg(xml.errorString());
}

// On success the reader stands on the root's start tag, so the caller's walk begins with what is
// inside it.
std::optional<QString> OpenDocument(QXmlStreamReader& xml, QLatin1String root, const char* kind) {
    if (!xml.readNextStartElement())
        return xml.hasError() ? XmlFailure(xml) : QStringLiteral("It holds no XML document.");
    if (xml.name() != root)
        return QStringLiteral("It is not a %1 file (its document is <%2>).")
            .arg(QLatin1String(kind), xml.name().toString());
    return std::nullopt;
}

// Calls onElement at each start tag the walk meets. A handler may read its element to the end, and
// the walk resumes after it; if it reads nothing, the element's children are visited in turn.
std::optional<QString>
ForEachElement(QXmlStreamReader& xml,
               const std::function<std::optional<QString>(QStringView name)>& onElement) {
    std::optional<QString> problem;
    while (!problem && !xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            problem = onElement(xml.name());
    }
    // Comes before the handler's own problem: broken XML cuts a handler's loop short, and it may
    // then report something like missing laps that is only a consequence.
    if (xml.hasError())
        return XmlFailure(xml);
    return problem;
}

} // namespace importer

// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/GpxReader.h"

#include "importer/TrackDistance.h"
#include "importer/XmlValues.h"

#include <QBuffer>
#include <QXmlStreamReader>

namespace importer {
namespace {

struct GpxTrack {
    TrackLength length;
    QDateTime first, last;
    double metresAtFirst = 0, metresAtLast = 0; // along the track, at the first and last timed point
    qsizetype points = 0;
    qsizetype timedPoints = 0;

    void addTime(const QDateTime& time) {
        if (!first.isValid()) {
            first = time;
            metresAtFirst = length.metres();
        }
        last = time;
        metresAtLast = length.metres();
        ++timedPoints;
    }
};

// One <trkpt>: its position from the attributes, its time from the child <time>.
std::optional<QString> readPoint(QXmlStreamReader& xml, GpxTrack& track) {
    const auto latitude = ReadXmlNumber(xml.attributes().value(QLatin1String("lat")));
    const auto longitude = ReadXmlNumber(xml.attributes().value(QLatin1String("lon")));
    if (!latitude || !longitude || !IsValidPosition(*latitude, *longitude))
        return QStringLiteral("A track point on line %1 has no valid position.").arg(xml.lineNumber());
    track.length.add({*latitude, *longitude});
    ++track.points;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("time")) {
            xml.skipCurrentElement();
            continue;
        }
        const qint64 line = xml.lineNumber();
        const auto time = ReadXmlTime(xml.readElementText());
        if (!time)
            return QStringLiteral("A track point on line %1 has a time that cannot be read.").arg(line);
        track.addTime(*time);
    }
    return std::nullopt;
}

std::optional<QString> readSegment(QXmlStreamReader& xml, GpxTrack& track) {
    track.length.endSegment();
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("trkpt")) {
            xml.skipCurrentElement();
            continue;
        }
        if (auto problem = readPoint(xml, track))
            return problem;
    }
    return std::nullopt;
}

QString kilometresText(double metres) {
    return QString::number(metres / 1000.0, 'f', 2);
}

ReadResult result(const GpxTrack& track) {
    if (track.points < 2)
        return ReadResult::failure(QStringLiteral("It holds no track of two points or more."));
    if (!track.first.isValid() || track.first == track.last)
        return ReadResult::failure(QStringLiteral("Its track has no times, so the run's time is unknown."));
    const double metres = track.length.metres();
    const double timedMetres = track.metresAtLast - track.metresAtFirst;
    if (timedMetres < MinTimedShare * metres)
        return ReadResult::failure(
            QStringLiteral("Its times cover only %1 km of its %2 km track (%3 of %4 points have a time), "
                           "so the run's time is unknown.")
                .arg(kilometresText(timedMetres), kilometresText(metres))
                .arg(track.timedPoints)
                .arg(track.points));
    const Activity activity{
        track.first, double(track.first.msecsTo(track.last)) / 1000.0, metres / 1000.0, {}};
    if (!IsUsable(activity))
        return ReadResult::failure(QStringLiteral("Its track does not go forward in time and distance."));
    return {{activity}, {}};
}

} // namespace

ReadResult ReadGpx(QIODevice& device) {
    QXmlStreamReader xml(&device);
    if (const std::optional<QString> refusal = OpenDocument(xml, QLatin1String("gpx"), "GPX"))
        return ReadResult::failure(*refusal);
    GpxTrack track;
    if (const std::optional<QString> problem =
            ForEachElement(xml, QLatin1String("trkseg"), [&] { return readSegment(xml, track); }))
        return ReadResult::failure(*problem);
    return result(track);
}

ReadResult ReadGpx(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadGpx(buffer);
}

} // namespace importer

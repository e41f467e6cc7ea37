#include "importer/GpxReader.h"

#include "importer/TrackDistance.h"
#include "importer/XmlValues.h"

#include <QXmlStreamReader>

namespace importer {
namespace {

struct GpxTrack {
    double metres = 0;
    QDateTime first, last;
    qsizetype points = 0;
};

// One <trkpt>: its position from the attributes, its time from the child <time>.
std::optional<QString> readPoint(QXmlStreamReader& xml, QList<TrackPoint>& segment, GpxTrack& track) {
    const auto latitude = ReadXmlNumber(xml.attributes().value(QLatin1String("lat")));
    const auto longitude = ReadXmlNumber(xml.attributes().value(QLatin1String("lon")));
    if (!latitude || !longitude || !IsValidPosition(*latitude, *longitude))
        return QStringLiteral("A track point on line %1 has no valid position.").arg(xml.lineNumber());
    segment.append({*latitude, *longitude});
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
        if (!track.first.isValid())
            track.first = *time;
        track.last = *time;
    }
    return std::nullopt;
}

std::optional<QString> readSegment(QXmlStreamReader& xml, GpxTrack& track) {
    QList<TrackPoint> segment;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("trkpt")) {
            xml.skipCurrentElement();
            continue;
        }
        if (auto problem = readPoint(xml, segment, track))
            return problem;
    }
    track.metres += GeodesicLength(segment);
    return std::nullopt;
}

} // namespace

ReadResult ReadGpx(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    if (const std::optional<QString> refusal = OpenDocument(xml, QLatin1String("gpx"), "GPX"))
        return ReadResult::failure(*refusal);
    GpxTrack track;
    if (const std::optional<QString> problem =
            ForEachElement(xml, QLatin1String("trkseg"), [&] { return readSegment(xml, track); }))
        return ReadResult::failure(*problem);
    if (track.points < 2)
        return ReadResult::failure(QStringLiteral("It holds no track of two points or more."));
    if (!track.first.isValid() || track.first == track.last)
        return ReadResult::failure(QStringLiteral("Its track has no times, so the run's time is unknown."));
    const Activity activity{track.first, double(track.first.msecsTo(track.last)) / 1000.0,
                            track.metres / 1000.0};
    if (!IsUsable(activity))
        return ReadResult::failure(QStringLiteral("Its track does not go forward in time and distance."));
    return {{activity}, {}};
}

} // namespace importer

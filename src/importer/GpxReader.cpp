// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/GpxReader.h"

#include "importer/TrackDistance.h"
#include "importer/XmlValues.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <variant>

namespace importer {
namespace {

struct GpxTrack {
    TrackLength length;
    QDateTime first, last;
    double metresAtFirst = 0, metresAtLast = 0; // along the track, at the first and last timed point
    qsizetype points = 0;
    qsizetype timedPoints = 0;
    QString sport; // from the track's <type>, empty when it names none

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

// The track's run, or why it has none.
std::variant<Activity, QString> runOf(const GpxTrack& track) {
    if (track.timedPoints < 2)
        return QStringLiteral("Its track has no times, so the run's time is unknown.");
    if (track.first == track.last)
        return QStringLiteral("All the times of its track are the same (%1), so the run's time is unknown.")
            .arg(track.first.toString(Qt::ISODate));
    const double metres = track.length.metres();
    const double timedMetres = track.metresAtLast - track.metresAtFirst;
    if (timedMetres < MinTimedShare * metres)
        return QStringLiteral("Its times cover only %1 km of its %2 km track (%3 of %4 points have a time), "
                              "so the run's time is unknown.")
            .arg(kilometresText(timedMetres), kilometresText(metres))
            .arg(track.timedPoints)
            .arg(track.points);
    const Activity activity{track.first, double(track.first.msecsTo(track.last)) / 1000.0, metres / 1000.0,
                            track.sport};
    if (!IsUsable(activity))
        return QStringLiteral("Its track does not go forward in time and distance.");
    return activity;
}

// The sport of a track's <type> in the words the FIT and TCX readers use. Apps write a word
// ("running", "trail_running", "cycling", "Ride", "hiking"): any kind of running is running, a
// ride of any kind cycling, another word that sport; a number (an app's own code) names none.
QString sportOfType(const QString& type) {
    QString sport = type.trimmed().toLower().replace(QLatin1Char('_'), QLatin1Char(' '));
    bool isNumber = false;
    sport.toInt(&isNumber);
    if (isNumber)
        return {};
    if (sport.contains(QLatin1String("run")))
        return RunningSport;
    if (sport.contains(QLatin1String("cycl")) || sport.contains(QLatin1String("bik")) ||
        sport.contains(QLatin1String("ride")))
        return QStringLiteral("cycling");
    return sport;
}

std::optional<QString> readTrack(QXmlStreamReader& xml, QList<GpxTrack>& tracks) {
    GpxTrack& track = tracks.emplaceBack();
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == QLatin1String("trkseg")) {
            if (auto problem = readSegment(xml, track))
                return problem;
        } else if (name == QLatin1String("type")) {
            track.sport = sportOfType(xml.readElementText());
        } else {
            xml.skipCurrentElement();
        }
    }
    return std::nullopt;
}

// Each <trk> is a run of its own: a file may hold several days' runs, and one long run from the
// first track's start to the last one's end would be none of them. Tracks of fewer than two
// points have no run and are passed over.
// planned: the document holds a route or waypoints, for the message when no track has a run.
ReadResult result(const QList<GpxTrack>& tracks, bool planned) {
    QList<const GpxTrack*> recorded;
    for (const GpxTrack& track : tracks)
        if (track.points >= 2)
            recorded << &track;
    if (recorded.isEmpty()) {
        if (planned)
            return ReadResult::failure(QStringLiteral(
                "It holds only a planned route or waypoints, no recorded track, so there is no run in it."));
        return ReadResult::failure(QStringLiteral("It holds no track of two points or more."));
    }
    ReadResult read;
    for (qsizetype i = 0; i < recorded.size(); ++i) {
        std::variant<Activity, QString> run = runOf(*recorded[i]);
        if (QString* problem = std::get_if<QString>(&run)) {
            if (recorded.size() == 1)
                return ReadResult::failure(*problem);
            problem->front() = problem->front().toLower();
            return ReadResult::failure(QStringLiteral("Its track %1 of %2 has no run: %3")
                                           .arg(i + 1)
                                           .arg(recorded.size())
                                           .arg(*problem));
        }
        read.activities << std::get<Activity>(run);
    }
    return read;
}

} // namespace

ReadResult ReadGpx(QIODevice& device) {
    QXmlStreamReader xml(&device);
    if (const std::optional<QString> refusal = OpenDocument(xml, QLatin1String("gpx"), "GPX"))
        return ReadResult::failure(*refusal);
    QList<GpxTrack> tracks;
    bool planned = false;
    if (const std::optional<QString> problem =
            ForEachElement(xml, [&](QStringView name) -> std::optional<QString> {
                if (name == QLatin1String("trk"))
                    return readTrack(xml, tracks);
                planned = planned || name == QLatin1String("rte") || name == QLatin1String("wpt");
                return std::nullopt;
            }))
        return ReadResult::failure(*problem);
    return result(tracks, planned);
}

ReadResult ReadGpx(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadGpx(buffer);
}

} // namespace importer

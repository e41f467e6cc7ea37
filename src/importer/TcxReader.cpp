// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/TcxReader.h"

#include "importer/TrackDistance.h"
#include "importer/XmlValues.h"

#include <QBuffer>
#include <QXmlStreamReader>

#include <algorithm>

namespace importer {
namespace {

using Problem = std::optional<QString>;

// What a lap's track points have told so far. All Track elements of one lap feed the same
// LapTrack, so the first values come from the first of them and the last values from the last.
struct LapTrack {
    TrackLength positions;
    std::optional<double> firstDistance, lastDistance; // metres, as the device counted them
    QDateTime first, last;
};

// The totals stay empty when the lap has no element for them; lapSeconds and lapMetres then fall
// back on the track.
struct Lap {
    QDateTime start;
    std::optional<double> seconds;
    std::optional<double> metres;
    LapTrack track;
};

Problem unreadable(const QXmlStreamReader& xml, const char* what) {
    return QStringLiteral("The %1 on line %2 cannot be read.").arg(QLatin1String(what)).arg(xml.lineNumber());
}

// A number element's text; a missing or broken number is a problem of the file.
Problem readNumber(QXmlStreamReader& xml, const char* what, std::optional<double>& value) {
    // readElementText leaves the reader at the element's end tag, so the caller's loop goes on
    // with the next sibling.
    value = ReadXmlNumber(xml.readElementText());
    return value ? Problem() : unreadable(xml, what);
}

// Takes the two coordinates in either order and adds the point to the track only once both are
// known and in range.
Problem readPosition(QXmlStreamReader& xml, LapTrack& track) {
    std::optional<double> latitude, longitude;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        std::optional<double>* target = name == QLatin1String("LatitudeDegrees")    ? &latitude
                                        : name == QLatin1String("LongitudeDegrees") ? &longitude
                                                                                    : nullptr;
        if (!target) {
            // An unknown element has to be skipped whole: otherwise the loop would step into its
            // children and take its end tag for the end of the position.
            xml.skipCurrentElement();
            continue;
        }
        if (Problem problem = readNumber(xml, "position", *target))
            return problem;
    }
    // Half a position, or one out of range, refuses the file rather than dropping the point, which
    // would shorten or bend the track unnoticed.
    if (!latitude || !longitude || !IsValidPosition(*latitude, *longitude))
        return unreadable(xml, "position");
    track.positions.add({*latitude, *longitude});
    return std::nullopt;
}

// Time, position and distance are each optional in a point, but one that is there and unreadable
// ends the reading.
Problem readTrackpoint(QXmlStreamReader& xml, LapTrack& track) {
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == QLatin1String("Time")) {
            const auto time = ReadXmlTime(xml.readElementText());
            if (!time)
                return unreadable(xml, "track point time");
            if (!track.first.isValid())
                track.first = *time;
            // The last time in file order, not the latest one: lapSeconds counts up to it.
            track.last = *time;
        } else if (name == QLatin1String("Position")) {
            if (Problem problem = readPosition(xml, track))
                return problem;
        } else if (name == QLatin1String("DistanceMeters")) {
            if (Problem problem = readNumber(xml, "track point distance", track.lastDistance))
                return problem;
            // Set together with the first lastDistance, so that one is never there without the
            // other; lapMetres dereferences firstDistance on that ground.
            if (!track.firstDistance)
                track.firstDistance = track.lastDistance;
        } else {
            xml.skipCurrentElement();
        }
    }
    return std::nullopt;
}

Problem readTrack(QXmlStreamReader& xml, LapTrack& track) {
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Trackpoint")) {
            xml.skipCurrentElement();
            continue;
        }
        if (Problem problem = readTrackpoint(xml, track))
            return problem;
    }
    return std::nullopt;
}

// Handles only the lap's direct children, which is what keeps its own DistanceMeters (a total)
// apart from the one in a track point (a running count).
Problem readLap(QXmlStreamReader& xml, Lap& lap) {
    // A missing or unreadable StartTime is no problem here: readActivity then takes the time of
    // the lap's first track point.
    if (const auto start = ReadXmlTime(xml.attributes().value(QLatin1String("StartTime"))))
        lap.start = *start;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        Problem problem;
        if (name == QLatin1String("TotalTimeSeconds"))
            problem = readNumber(xml, "lap time", lap.seconds);
        else if (name == QLatin1String("DistanceMeters"))
            problem = readNumber(xml, "lap distance", lap.metres);
        else if (name == QLatin1String("Track"))
            problem = readTrack(xml, lap.track);
        else
            xml.skipCurrentElement();
        if (problem)
            return problem;
    }
    return std::nullopt;
}

double lapSeconds(const Lap& lap) {
    if (lap.seconds)
        return *lap.seconds;
    // Points from 10:00:00 to 10:00:02.500 are 2500 ms apart and give 2.5 seconds; a single point
    // gives 0.
    return lap.track.first.isValid() ? double(lap.track.first.msecsTo(lap.track.last)) / 1000.0 : 0.0;
}

// A track point's DistanceMeters counts from the activity's start, not the lap's: without a lap
// total, the lap ran from where the laps before it ended (0 for the first) to its own last
// point. Where its first point counts less than that, the counts disagree and the lap's own
// points tell its length.
double lapMetres(const Lap& lap, std::optional<double> distanceBefore) {
    if (lap.metres)
        return *lap.metres;
    // With 1000 m before the lap, a first point at 1005 and a last at 2000, the lap is 2000 - 1000
    // = 1000 m, the 5 m up to its first point included. If the count began anew, with a first
    // point at 3 and a last at 900, the smaller 3 is taken off and 897 m remain.
    if (lap.track.lastDistance)
        return *lap.track.lastDistance - std::min(distanceBefore.value_or(0.0), *lap.track.firstDistance);
    return lap.track.positions.metres();
}

// Adds up the laps into one activity. A problem in any lap, or an activity that ends up unusable,
// goes back to ReadTcx, which then gives up the whole file.
Problem readActivity(QXmlStreamReader& xml, QList<Activity>& activities) {
    Activity activity;
    activity.sport = SportOfWord(xml.attributes().value(QLatin1String("Sport")).toString());
    int laps = 0;
    std::optional<double> distanceBefore; // the device's count at the end of the laps so far
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == QLatin1String("Id")) {
            // A readable Id is the start, whatever the laps say; any other Id is passed over, and
            // the laps supply the start.
            if (const auto id = ReadXmlTime(xml.readElementText()))
                activity.start = *id;
        } else if (name == QLatin1String("Lap")) {
            Lap lap;
            if (Problem problem = readLap(xml, lap))
                return problem;
            // Only the first lap that knows a time sets the start; later laps find it valid and
            // leave it alone.
            if (!activity.start.isValid())
                activity.start = lap.start.isValid() ? lap.start : lap.track.first;
            activity.seconds += lapSeconds(lap);
            activity.kilometres += lapMetres(lap, distanceBefore) / 1000.0;
            // Kept even when the lap had a total of its own, since a later lap without one needs
            // to know where the count stood.
            if (lap.track.lastDistance)
                distanceBefore = lap.track.lastDistance;
            ++laps;
        } else {
            xml.skipCurrentElement();
        }
    }
    if (laps == 0)
        return QStringLiteral("The activity ending on line %1 has no laps.").arg(xml.lineNumber());
    if (!IsUsable(activity))
        return QStringLiteral("The activity ending on line %1 has no time or no distance.")
            .arg(xml.lineNumber());
    activities.append(activity);
    return std::nullopt;
}

} // namespace

// Walks the document for Activity elements at any depth; readActivity consumes each up to its end
// tag, so the walk goes on behind it.
ReadResult ReadTcx(QIODevice& device) {
    QXmlStreamReader xml(&device);
    if (const std::optional<QString> refusal =
            OpenDocument(xml, QLatin1String("TrainingCenterDatabase"), "TCX"))
        return ReadResult::failure(*refusal);
    ReadResult result;
    bool courses = false; // routes to follow, whose laps are a plan and no run
    if (const std::optional<QString> problem = ForEachElement(xml, [&](QStringView name) -> Problem {
            if (name == QLatin1String("Activity"))
                return readActivity(xml, result.activities);
            // Only noted, not read: it chooses the message when no activity turns up. A file with
            // both courses and activities gives its activities.
            courses = courses || name == QLatin1String("Course");
            return std::nullopt;
        }))
        return ReadResult::failure(*problem);
    if (result.activities.isEmpty() && courses)
        return ReadResult::failure(QStringLiteral(
            "It holds only courses (routes to follow), no activity, so there is no run in it."));
    if (result.activities.isEmpty())
        return ReadResult::failure(QStringLiteral("It holds no activity."));
    return result;
}

ReadResult ReadTcx(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadTcx(buffer);
}

} // namespace importer

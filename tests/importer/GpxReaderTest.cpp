// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActivityFiles.h"

#include "importer/ActivityFile.h"
#include "importer/GpxReader.h"

#include "pace/TimeText.h"
#include "support/HeapInUse.h"
#include "support/NonRegularFiles.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

using namespace testsupport;
using importer::ReadGpx;

// Feeds GPX text to ReadGpx and checks the distance, time, start and sport of the runs it returns,
// or the message when it refuses the text. Inputs come from shared builders, from literal XML,
// from gpxOf, which wraps track content in a document, and from GeneratedTrack, a device that
// makes its XML while it is being read. The tests keep no state between them; tables of rows carry
// a label that is printed on failure. The later tests go one level up, to choosing the reader by
// name or content, the texts for the input boxes, and the checks made on a file on disk before it
// is read.
TEST(GpxReader, EquatorTrackHasItsGeodesicLengthAndTime) {
    const importer::ReadResult read = ReadGpx(EquatorGpx());
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(read.activities.size(), 1);
    const importer::Activity& run = read.activities.front();
    EXPECT_NEAR(run.kilometres * 1000, EquatorTenthDegreeMetres, 1e-6);
    EXPECT_DOUBLE_EQ(run.seconds, 100);
    EXPECT_EQ(run.start, QDateTime(QDate(2024, 5, 1), QTime(7, 30), Qt::UTC)); // not the metadata time
}

// A degree of the meridian north from the equator is 110574.389 m on WGS 84; the step from one
// segment to the next is not counted.
TEST(GpxReader, SegmentsAreSummedWithoutTheGapBetweenThem) {
    // The second segment stands still at 50, 50, so it adds no distance, while a counted jump from
    // 1, 0 to 50, 50 would add thousands of kilometres. The hour between the segments does count
    // as time: 07:00:00 to 09:30:00.5 is 2.5 hours and half a second.
    const QByteArray gpx = GpxTrack({{{0, 0, "2024-05-01T07:00:00Z"}, {1, 0, "2024-05-01T08:00:00Z"}},
                                     {{50, 50, "2024-05-01T09:00:00Z"}, {50, 50, "2024-05-01T09:30:00.5Z"}}});
    const importer::ReadResult read = ReadGpx(gpx);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_NEAR(read.activities.front().kilometres * 1000, 110574.389, 0.001);
    EXPECT_DOUBLE_EQ(read.activities.front().seconds, 2.5 * 3600 + 0.5);
}

// A file of several activities (an export of a week) holds a track per run: each is a run of its
// own with its time and distance, in any time zone; an empty track and an empty segment are
// passed over.
TEST(GpxReader, EachTrackIsARunOfItsOwn) {
    // The metadata time is later than both runs, so a start taken from it would show. Monday's
    // empty segment must not hide the full one after it, and the heart rate in the extensions must
    // not disturb its point. Tuesday's 09:00 at +02:00 is 07:00 UTC.
    const QByteArray gpx = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx version="1.1" creator="exporter" xmlns="http://www.topografix.com/GPX/1/1"
     xmlns:gpxtpx="http://www.garmin.com/xmlschemas/TrackPointExtension/v1">
 <metadata><time>2024-05-08T00:00:00Z</time></metadata>
 <trk><name>empty</name></trk>
 <trk><name>Monday</name><type>running</type><trkseg/><trkseg>
  <trkpt lat="0" lon="0"><ele>3</ele><time>2024-05-06T07:00:00.000Z</time>
   <extensions><gpxtpx:TrackPointExtension><gpxtpx:hr>140</gpxtpx:hr></gpxtpx:TrackPointExtension></extensions>
  </trkpt>
  <trkpt lat="0" lon="0.01"><ele>3</ele><time>2024-05-06T07:05:00.000Z</time></trkpt>
 </trkseg></trk>
 <trk><name>Tuesday</name><trkseg>
  <trkpt lat="0" lon="0"><time>2024-05-07T09:00:00+02:00</time></trkpt>
  <trkpt lat="0" lon="0.02"><time>2024-05-07T09:10:00.5+02:00</time></trkpt>
 </trkseg></trk>
</gpx>
)";
    const importer::ReadResult read = ReadGpx(gpx);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    // Three tracks are in the file, but the one named "empty" neither makes a run nor causes a
    // refusal.
    ASSERT_EQ(read.activities.size(), 2);
    EXPECT_EQ(read.activities[0].start, QDateTime(QDate(2024, 5, 6), QTime(7, 0), Qt::UTC));
    EXPECT_DOUBLE_EQ(read.activities[0].seconds, 300);
    // Monday's 0.01 degree of the equator is a tenth of the 0.1 degree constant; Tuesday's 0.02
    // degree is a fifth.
    EXPECT_NEAR(read.activities[0].kilometres * 1000, EquatorTenthDegreeMetres / 10, 1e-6);
    EXPECT_EQ(read.activities[1].start, QDateTime(QDate(2024, 5, 7), QTime(7, 0), Qt::UTC));
    EXPECT_DOUBLE_EQ(read.activities[1].seconds, 600.5);
    EXPECT_NEAR(read.activities[1].kilometres * 1000, EquatorTenthDegreeMetres / 5, 1e-6);
}

// A track's <type> names its sport as the apps write it; a number (an app's own code) names none.
TEST(GpxReader, TheTracksTypeIsItsSport) {
    // The rows cover letter case, blanks at the ends, underscores turned into spaces, and several
    // app names folded into one sport. A null type stands for a track without the element.
    const struct {
        const char* type;
        const char* sport;
    } rows[] = {{"running", "running"},
                {"trail_running", "running"},
                {"Run", "running"},
                {"cycling", "cycling"},
                {"road_biking", "cycling"},
                {"Ride", "cycling"},
                {" hiking ", "hiking"},
                {"open_water_swimming", "open water swimming"},
                {"9", ""},
                {nullptr, ""}};
    for (const auto& row : rows) {
        QByteArray gpx = GpxTrack({{{0, 0, "2024-05-01T07:00:00Z"}, {0, 1, "2024-05-01T08:00:00Z"}}});
        // The type is put in by replacing text, so this depends on GpxTrack writing exactly
        // <name>Run</name>. Without a match the track would keep no type and the rows that expect
        // a sport would fail.
        if (row.type)
            gpx.replace("<name>Run</name>", QByteArray("<name>Run</name><type>") + row.type + "</type>");
        const importer::ReadResult read = ReadGpx(gpx);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(read.activities.front().sport.toStdString(), row.sport)
            << (row.type ? row.type : "no type");
    }
}

// The time is what the timed points span; it stands for the run only when they span nearly
// all of the track.
TEST(GpxReader, PartlyTimedTracks) {
    // Points 0 to 5 span 5 of the 295 steps: 4.58 km * 5 / 295 is about 0.08 km, the figure in the
    // message. The share is measured along the track, not by counting timed points, since two
    // timed points out of 296 are enough in the first accepted row.
    const importer::ReadResult sixOf296 = ReadGpx(PartlyTimedGpx(296, [](int i) { return i < 6; }));
    EXPECT_FALSE(sixOf296.ok());
    EXPECT_EQ(sixOf296.error.toStdString(),
              "Its times cover only 0.08 km of its 4.58 km track (6 of 296 points have a time), so the "
              "run's time is unknown.");

    struct Row {
        const char* what;
        // Tells for a point's index, 0 to 295, whether PartlyTimedGpx gives it a time.
        std::function<bool(int)> timed;
        double seconds;
    };
    // The points are a second apart, so the ends alone give 295 s. With the first ten untimed the
    // span is 295 - 10 = 285 s, about 97 % of the track, and the result is that span as it stands,
    // not stretched to the whole track.
    const Row accepted[] = {
        {"first and last only", [](int i) { return i == 0 || i == 295; }, 295},
        {"a dropout in the middle", [](int i) { return i < 100 || i > 200; }, 295},
        {"the first ten untimed", [](int i) { return i >= 10; }, 285},
    };
    for (const Row& row : accepted) {
        const importer::ReadResult read = ReadGpx(PartlyTimedGpx(296, row.timed));
        ASSERT_TRUE(read.ok()) << row.what << ": " << read.error.toStdString();
        EXPECT_DOUBLE_EQ(read.activities.front().seconds, row.seconds) << row.what;
        // The distance is that of the whole track in each row, including the stretches without
        // times.
        EXPECT_NEAR(read.activities.front().kilometres, 4.5811, 0.001) << row.what;
    }
}

// A GPX track of many points made as it is read, noting the heap at every read.
class GeneratedTrack : public QIODevice {
public:
    // The opening tags are queued before the device is opened, so the first read already finds
    // them. The heap is held by reference and must outlive the device.
    GeneratedTrack(int points, testsupport::HeapPeak& heap) : m_points(points), m_heap(heap) {
        m_pending = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"watch\"><trk><trkseg>\n";
        open(QIODevice::ReadOnly);
    }
    // A sequential device cannot seek and has no size known in advance, so the reader has to take
    // the track as a stream.
    bool isSequential() const override { return true; }

protected:
    // Makes just enough text for the request, hands out the front of it and keeps the rest for the
    // next call. Text waiting in m_pending therefore stays within the size asked for plus about
    // one line, and the device itself hardly adds to the heap being measured.
    qint64 readData(char* data, qint64 size) override {
        // Sampled during the reading, not after it, because memory freed before ReadGpx returns
        // would otherwise go unseen.
        m_heap.sample();
        // m_next runs one past the points: 0 to m_points - 1 are points, m_points is the closing
        // tags, and after that the loop adds nothing. With 200,000 points, number 199,999 is the
        // last point and number 200,000 closes the document.
        while (m_pending.size() < size && m_next <= m_points) {
            if (m_next == m_points)
                m_pending += "</trkseg></trk></gpx>\n";
            else
                appendPoint(m_next);
            ++m_next;
        }
        // Near the end less may be waiting than was asked for; once all is handed out this is 0.
        const qint64 taken = std::min<qint64>(size, m_pending.size());
        std::memcpy(data, m_pending.constData(), size_t(taken));
        m_pending.remove(0, taken);
        return taken;
    }
    // The device is only for reading, but QIODevice declares this pure virtual, so it must be
    // defined; -1 reports an error.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Point i: i * 0.00001 degrees north, i seconds after 2024-05-01T00:00:00Z (up to 4.6 days).
    void appendPoint(int i) {
        // A line is under 90 characters for the indexes used here, so it fits and n is its full
        // length. The append below relies on that, as snprintf returns the length wanted even when
        // it cuts the text.
        char text[128];
        // The day, hour, minute and second are split off i by division: i = 90061 gives latitude
        // 0.90061 and 2024-05-02T01:01:01Z, a day, an hour, a minute and a second after the start.
        const int n =
            std::snprintf(text, sizeof text,
                          "<trkpt lat=\"%.5f\" lon=\"0\"><ele>10.0</ele><time>2024-05-%02dT%02d:%02d:%02dZ"
                          "</time></trkpt>\n",
                          i * 1e-5, 1 + i / 86400, i / 3600 % 24, i / 60 % 60, i % 60);
        m_pending.append(text, n);
    }

    int m_points;
    // The next piece to make: a point's index, then m_points for the closing tags, then m_points +
    // 1 when nothing is left.
    int m_next = 0;
    // Text made but not yet handed out.
    QByteArray m_pending;
    testsupport::HeapPeak& m_heap;
};

// 200,000 points (18 MB of XML) are read holding one point behind the current one.
TEST(GpxReader, ALongTrackIsReadInFlatMemory) {
    // Declared before the track, which keeps a reference to it.
    testsupport::HeapPeak heap;
    GeneratedTrack track(200000, heap);
    const importer::ReadResult read = ReadGpx(track);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    // 200,000 points a second apart have 199,999 steps between them, and as many steps of 0.00001
    // degree make the 221.149 km of meridian.
    EXPECT_DOUBLE_EQ(read.activities.front().seconds, 199999);
    EXPECT_NEAR(read.activities.front().kilometres, 221.149, 0.001);
    // The bound is 2 MiB. Two doubles for each of 200,000 points would take 3.2 MB, so a reader
    // that kept the positions would exceed it, as would one that held the whole text.
    EXPECT_LT(heap.growth(), 2u << 20) << "bytes held while reading";
}

// Watches write a point taken without a fix with an empty position: its time counts (here the
// first and the last), and the distance runs on from the point before it to the point after.
TEST(GpxReader, PointsWithoutAFixCountTheirTimeNotTheirPlace) {
    // From 07:29:00 to 07:32:00 is 180 s, though the points with a place span only 07:30:00 to
    // 07:31:40, which is 100 s. The third point has a blank for its latitude, which counts as
    // empty too.
    const QByteArray gpx = "<gpx><trk><trkseg>"
                           "<trkpt lat=\"\" lon=\"\"><time>2024-05-01T07:29:00Z</time></trkpt>"
                           "<trkpt lat=\"0\" lon=\"0\"><time>2024-05-01T07:30:00Z</time></trkpt>"
                           "<trkpt lat=\" \" lon=\"\"><time>2024-05-01T07:30:30Z</time></trkpt>"
                           "<trkpt lat=\"0\" lon=\"0.1\"><time>2024-05-01T07:31:40Z</time></trkpt>"
                           "<trkpt lat=\"\" lon=\"\"><time>2024-05-01T07:32:00Z</time></trkpt>"
                           "</trkseg></trk></gpx>";
    const importer::ReadResult read = ReadGpx(gpx);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(read.activities.size(), 1);
    EXPECT_EQ(read.activities.front().start, QDateTime(QDate(2024, 5, 1), QTime(7, 29), Qt::UTC));
    EXPECT_DOUBLE_EQ(read.activities.front().seconds, 180);
    EXPECT_NEAR(read.activities.front().kilometres, EquatorTenthDegreeMetres / 1000, 1e-9);
}

// Apps write a point without a fix as 0° 0°: far from the track it adds no distance, wherever it
// stands in the track; near 0° 0° it is a place like any other.
TEST(GpxReader, PointsAtZeroZeroFarFromTheTrackAddNoDistance) {
    // If this point counted as a place, the step to or from latitude 47 would add more than 5,000
    // km.
    const GpxPoint zero{0, 0, "2024-05-01T07:10:00Z"};
    const GpxPoint start{47, 8, "2024-05-01T07:00:00Z"}, end{47.01, 8, "2024-05-01T07:20:00Z"};
    // The same two points without any 0, 0 point give the distance to compare with. value(0)
    // yields a default Activity when the list is empty, where front() would be undefined, and the
    // assertion below then stops the test.
    const double run = ReadGpx(GpxTrack({{start, end}})).activities.value(0).kilometres;
    ASSERT_NEAR(run, 1.11, 0.01);
    const struct {
        const char* what;
        QList<QList<GpxPoint>> segments;
        double kilometres;
    } rows[] = {
        {"first", {{{0, 0, "2024-05-01T06:59:00Z"}, {0, 0, "2024-05-01T06:59:30Z"}, start, end}}, run},
        {"between", {{start, zero, end}}, run},
        {"last", {{start, end, {0, 0, "2024-05-01T07:21:00Z"}}}, run},
        {"alone in a segment", {{start, end}, {zero}}, run},
        {"near the track",
         {{{0, 0.001, "2024-05-01T07:00:00Z"}, zero, {0, -0.001, "2024-05-01T07:20:00Z"}}},
         2 * EquatorTenthDegreeMetres / 100 / 1000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const importer::ReadResult read = ReadGpx(GpxTrack(row.segments));
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        // Within 1e-9 km, a micrometre, so even a tiny contribution from the stray point fails the
        // row.
        EXPECT_NEAR(read.activities.front().kilometres, row.kilometres, 1e-9);
    }
}

// A file to refuse, with a label for the failure output.
struct MalformedCase {
    const char* what;
    QByteArray bytes;
    const char* message; // a part of the message
};

TEST(GpxReader, MalformedFilesGiveMessages) {
    const MalformedCase cases[] = {
        {"empty", "", "not well-formed XML"},
        {"not XML", "just some text", "not well-formed XML"},
        {"another document", "<kml><Document/></kml>", "not a GPX file"},
        {"cut off", EquatorGpx().left(400), "not well-formed XML"},
        {"cut off between its elements", EquatorGpx().left(EquatorGpx().indexOf("</trkpt>") + 8),
         "Premature end of document."},
        {"content after the document", EquatorGpx() + "<gpx/>", "not well-formed XML"},
        {"an element in a time",
         GpxTrack({{{0, 0, "2024-05-01T07:00:00Z"}, {0, 1, "2024-05-01T07:01:00Z"}}})
             .replace("Z</time>", "Z<b/></time>"),
         "a time holds the element <b>"},
        {"an element in a type",
         GpxTrack({{{0, 0, "2024-05-01T07:00:00Z"}, {0, 1, "2024-05-01T07:01:00Z"}}})
             .replace("<name>Run</name>", "<name>Run</name><type>run<b/></type>"),
         "a type holds the element <b>"},
        {"no track", "<gpx></gpx>", "no track of two points"},
        {"one point", GpxTrack({{{0, 0, "2024-05-01T07:00:00Z"}}}), "no track of two points"},
        {"no times", GpxTrack({{{0, 0, nullptr}, {0, 1, nullptr}}}), "has no times"},
        {"one time for all points",
         GpxTrack({{{0, 0, "2024-05-01T07:00:00Z"}, {0, 1, "2024-05-01T07:00:00Z"}}}),
         "All the times of its track are the same (2024-05-01T07:00:00Z), so the run's time is unknown."},
        {"latitude beyond 90", GpxTrack({{{91, 0, "2024-05-01T07:00:00Z"}, {0, 1, "2024-05-01T07:01:00Z"}}}),
         "no valid position"},
        {"no positions",
         "<gpx><trk><trkseg><trkpt lat=\"\" lon=\"\"><time>2024-05-01T07:00:00Z</time></trkpt>"
         "<trkpt lat=\"\" lon=\"\"><time>2024-05-01T07:30:00Z</time></trkpt></trkseg></trk></gpx>",
         "Its track has no positions, so the run's distance is unknown."},
        {"half a position",
         EquatorGpx().replace("lat=\"0.0000000\" lon=\"0.0500000\"", "lat=\"\" lon=\"0.05\""),
         "A track point on line 11 has no valid position."},
        {"a position of words",
         EquatorGpx().replace("lat=\"0.0000000\" lon=\"0.0500000\"", "lat=\"N\" lon=\"E\""),
         "A track point on line 11 has no valid position."},
        {"unreadable time", GpxTrack({{{0, 0, "yesterday"}, {0, 1, "2024-05-01T07:01:00Z"}}}),
         "time that cannot be read"},
        {"a planned route only",
         "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><rte><rtept lat=\"0\" lon=\"0\"/>"
         "<rtept lat=\"0\" lon=\"1\"/></rte></gpx>",
         "It holds only a planned route or waypoints, no recorded track, so there is no run in it."},
        {"waypoints only",
         "<gpx><wpt lat=\"0\" lon=\"0\"><time>2024-05-01T07:00:00Z</time></wpt>"
         "<wpt lat=\"0\" lon=\"1\"><time>2024-05-01T08:00:00Z</time></wpt></gpx>",
         "It holds only a planned route or waypoints"},
        {"a second track without times",
         GpxTrack({{{0, 0, "2024-05-01T07:00:00Z"}, {0, 1, "2024-05-01T08:00:00Z"}}})
             .replace("</gpx>", "<trk><trkseg><trkpt lat=\"0\" lon=\"0\"/><trkpt lat=\"0\" "
                                "lon=\"1\"/></trkseg></trk></gpx>"),
         "Its track 2 of 2 has no run: its track has no times, so the run's time is unknown."},
        {"time going back", GpxTrack({{{0, 0, "2024-05-01T07:01:00Z"}, {0, 1, "2024-05-01T07:00:00Z"}}}),
         "does not go forward"},
        {"entity bomb",
         "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">"
         "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;\">]><gpx><trk><name>&e;&e;&e;&e;</name></trk></gpx>",
         ""},
    };
    // The checks inside are EXPECTs, so one failing row does not keep the later ones from running.
    for (const MalformedCase& row : cases) {
        const importer::ReadResult read = ReadGpx(row.bytes);
        EXPECT_FALSE(read.ok()) << row.what;
        // A refusal returns no runs, not even those read before the trouble was found.
        EXPECT_TRUE(read.activities.isEmpty()) << row.what;
        EXPECT_TRUE(read.error.contains(QLatin1String(row.message)))
            << row.what << ": " << read.error.toStdString();
    }
}

// Two points five minutes apart, and a third that would make it ten if it were read.
constexpr char FirstPoint[] = "<trkpt lat=\"0\" lon=\"0\"><time>2024-05-01T07:00:00Z</time></trkpt>";
// This and its neighbours are character arrays, which cannot be added to each other; a
// concatenation has to start from a QByteArray.
constexpr char SecondPoint[] = "<trkpt lat=\"0\" lon=\"0.01\"><time>2024-05-01T07:05:00Z</time></trkpt>";
constexpr char ThirdPoint[] = "<trkpt lat=\"0\" lon=\"0.02\"><time>2024-05-01T07:10:00Z</time></trkpt>";

QByteArray gpxOf(const QByteArray& track, const QByteArray& prolog = "<?xml version=\"1.0\"?>") {
    return prolog + "\n<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"><trk>" + track +
           "</trk></gpx>\n";
}

// The plain segment that gives a run of 300 s; rows add to it what should change nothing.
const QByteArray TwoPoints = QByteArray("<trkseg>") + FirstPoint + SecondPoint + "</trkseg>";

// A point counts as a child of a segment, wherever the segment sits; its time is its own child.
TEST(GpxReader, WhichPointsAndTimesCount) {
    struct Row {
        const char* what;
        QByteArray gpx;
        double seconds;
    };
    // Where ThirdPoint or its time is put in the wrong place, counting it would give 600 s instead
    // of 300. In the row with the deeper time, the extra point stands where the second one does,
    // so the untimed stretch has no length and the run's time still holds. The time in pieces
    // joins text, a comment, a CDATA section and the character reference for Z into
    // 2024-05-01T07:05:00Z, with blanks around it.
    const Row rows[] = {
        {"two points", gpxOf(TwoPoints), 300},
        {"a point outside any segment", gpxOf(TwoPoints + ThirdPoint), 300},
        {"a segment within a segment",
         gpxOf(QByteArray("<trkseg>") + FirstPoint + SecondPoint + "<trkseg>" + ThirdPoint +
               "</trkseg></trkseg>"),
         300},
        {"a point within a point",
         gpxOf(QByteArray("<trkseg>") + FirstPoint +
               "<trkpt lat=\"0\" lon=\"0.01\"><time>2024-05-01T07:05:00Z</time>" + ThirdPoint +
               "</trkpt></trkseg>"),
         300},
        {"a time deeper in a point",
         gpxOf(QByteArray("<trkseg>") + FirstPoint + SecondPoint +
               "<trkpt lat=\"0\" lon=\"0.01\"><extensions><time>2024-05-01T07:10:00Z</time></extensions>"
               "</trkpt></trkseg>"),
         300},
        {"a track within a track",
         gpxOf(TwoPoints + "<trk><trkseg>" + FirstPoint + ThirdPoint + "</trkseg></trk>"), 300},
        {"a segment deeper in the document",
         "<gpx><extensions><trk>" + TwoPoints + "</trk></extensions></gpx>", 300},
        {"prefixed names",
         "<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\"><g:trk><g:trkseg>"
         "<g:trkpt lat=\"0\" lon=\"0\"><g:time>2024-05-01T07:00:00Z</g:time></g:trkpt>"
         "<g:trkpt lat=\"0\" lon=\"0.01\"><g:time>2024-05-01T07:05:00Z</g:time></g:trkpt>"
         "</g:trkseg></g:trk></g:gpx>",
         300},
        {"a time in pieces",
         gpxOf(QByteArray("<trkseg>") + FirstPoint +
               "<trkpt lat=\"0\" lon=\"0.01\"><time> 2024-05-01T07:<!-- min -->"
               "<![CDATA[05]]>:00&#x5A;\n</time></trkpt></trkseg>"),
         300},
        {"attributes quoted and spaced",
         gpxOf(QByteArray("<trkseg>") + FirstPoint +
               "<trkpt lon = '0.01'  lat=' 0 '><time>2024-05-01T07:05:00Z</time>"
               "</trkpt></trkseg>"),
         300},
    };
    for (const Row& row : rows) {
        const importer::ReadResult read = ReadGpx(row.gpx);
        ASSERT_TRUE(read.ok()) << row.what << ": " << read.error.toStdString();
        // The inner track must not come out as a run of its own either.
        EXPECT_EQ(read.activities.size(), 1) << row.what;
        EXPECT_DOUBLE_EQ(read.activities.front().seconds, row.seconds) << row.what;
    }
}

// The encodings a declaration names are read; entities the document declares are not, so that
// neither a file on the disk nor an entity bomb can come in through one.
TEST(GpxReader, EncodingsAndEntities) {
    // Made as a QString first, because the bytes must really be UTF-16 for the declaration to be
    // true.
    const QString utf16Text =
        QString::fromUtf8(gpxOf(TwoPoints, "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"));
    // FF FE is the byte order mark for little-endian units, which is how utf16() lays them out on
    // a little-endian machine. Each unit takes two bytes, hence the size times 2.
    const QByteArray utf16 =
        QByteArray("\xFF\xFE") +
        QByteArray(reinterpret_cast<const char*>(utf16Text.utf16()), utf16Text.size() * 2);
    // E9 and 80 are é and the euro sign in windows-1252, but are not valid UTF-8 here, so the file
    // reads only if its declared encoding is followed.
    const QByteArray cp1252 =
        gpxOf("<name>Caf\xE9 \x80</name>" + TwoPoints, "<?xml version=\"1.0\" encoding=\"windows-1252\"?>");
    for (const QByteArray& gpx : {utf16, cp1252}) {
        const importer::ReadResult read = ReadGpx(gpx);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_DOUBLE_EQ(read.activities.front().seconds, 300);
    }
    // An entity declared nowhere, one that points to a file, and one declared with a harmless
    // text. Were the last one expanded, its track would be a good run of 300 s, so its refusal
    // shows that declared entities are not used at all.
    const QByteArray refused[] = {
        gpxOf("<name>&nowhere;</name>" + TwoPoints),
        gpxOf("<name>&outside;</name>" + TwoPoints,
              "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY outside SYSTEM \"/etc/hostname\">]>"),
        gpxOf(QByteArray("<trkseg>") + FirstPoint +
                  "<trkpt lat=\"0\" lon=\"0.01\"><time>&t;</time></trkpt></trkseg>",
              "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY t \"2024-05-01T07:05:00Z\">]>"),
    };
    for (const QByteArray& gpx : refused) {
        const importer::ReadResult read = ReadGpx(gpx);
        EXPECT_FALSE(read.ok()) << gpx.toStdString();
        EXPECT_TRUE(read.error.startsWith(QLatin1String("It is not well-formed XML (line 2")))
            << read.error.toStdString();
    }
}

TEST(ActivityFile, KindFromTheNameElseFromTheContent) {
    using importer::ActivityKind;
    // With no content to look at, these three are decided by the extension alone, in whatever case
    // it is written.
    EXPECT_EQ(importer::KindOf(QStringLiteral("run.GPX"), QByteArray()), ActivityKind::Gpx);
    EXPECT_EQ(importer::KindOf(QStringLiteral("run.tcx"), QByteArray()), ActivityKind::Tcx);
    EXPECT_EQ(importer::KindOf(QStringLiteral("run.Fit"), QByteArray()), ActivityKind::Fit);
    EXPECT_EQ(importer::KindOf(QStringLiteral("export"), EquatorGpx()), ActivityKind::Gpx);
    // The length is passed because the bytes include zeros, at which a plain C string would end
    // before the .FIT mark at offset 8.
    EXPECT_EQ(importer::KindOf(QStringLiteral("export"), QByteArray("\x0e\x20\x08\x08\0\0\0\0.FIT", 12)),
              ActivityKind::Fit);
    EXPECT_EQ(importer::KindOf(QStringLiteral("notes.txt"), QByteArray("hello")), ActivityKind::Unknown);
    EXPECT_EQ(importer::ReadActivity(QStringLiteral("notes.txt"), "hello").error,
              QStringLiteral("It is not a GPX, TCX or FIT file."));
    // A file of nothing but blanks counts as empty, and is reported so rather than as broken XML.
    EXPECT_EQ(importer::ReadActivity(QStringLiteral("run.gpx"), " \r\n").error,
              QStringLiteral("It is empty."));
}

TEST(ActivityFile, BoxTextsAreWhatTheMainWindowReads) {
    EXPECT_EQ(importer::TimeBoxText(100), QStringLiteral("0:01:40.00"));
    // The seconds are rounded to hundredths, 7.456 to 7.46.
    EXPECT_EQ(importer::TimeBoxText(3 * 3600 + 25 * 60 + 7.456), QStringLiteral("3:25:07.46"));
    // Rounding has to come before the split into minutes and seconds, or 59.999 would show as
    // 60.00 seconds.
    EXPECT_EQ(importer::TimeBoxText(59.999), QStringLiteral("0:01:00.00"));
    // Every digit the number has, so the box reads back the distance the log import uses.
    for (const double kilometres : {11.1319491, 0.15756, 42.195, 10.0, 1e-3 / 3}) {
        const QString text = importer::DistanceBoxText(kilometres);
        // Compared for exact equality: the text has to give back the very same double, even for
        // 1e-3 / 3, whose digits do not end.
        EXPECT_EQ(pace::ReadNumber(text.toStdString()), kilometres) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('e'))) << text.toStdString();
    }
    // The shortest text that reads back the same, without a tail such as 0.15756000000000001.
    EXPECT_EQ(importer::DistanceBoxText(0.15756), QStringLiteral("0.15756"));
}

// A long race's GPX or TCX at a point a second is larger than any FIT file, and is read as a
// stream: a track of 70 MB is a run. Beyond each kind's bound a file is refused unread (sparse
// files here, of nothing but their size).
TEST(ActivityFile, LongRacesAreReadAndOversizedFilesRefused) {
    const QTemporaryDir folder;
    const QString race = folder.path() + QStringLiteral("/race.gpx");
    QByteArray track = EquatorGpx();
    // Filled up to exactly 70 MiB, so the run in it is still the equator track and its distance is
    // known.
    track += QByteArray(70 * 1024 * 1024 - track.size(), ' '); // blanks after the document, as XML allows
    writeAll(race, track);
    const importer::ReadResult read = importer::ReadActivityFile(race);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_NEAR(read.activities.front().kilometres, EquatorTenthDegreeMetres / 1000, 1e-9);

    const struct {
        const char* name;
        // One byte over the bound of each kind, the smallest size that must be refused.
        qint64 size;
    } oversized[] = {{"/watch.fit", importer::MaxActivityFileBytes(importer::ActivityKind::Fit) + 1},
                     {"/huge.gpx", importer::MaxActivityFileBytes(importer::ActivityKind::Gpx) + 1}};
    for (const auto& file : oversized) {
        SCOPED_TRACE(file.name);
        const QString path = folder.path() + QLatin1String(file.name);
        // The content starts as a good GPX document and is then lengthened to the size wanted. The
        // .fit file holds GPX text as well, so its bound follows from its name.
        writeAll(path, EquatorGpx());
        ASSERT_TRUE(QFile::resize(path, file.size));
        EXPECT_EQ(importer::ReadActivityFile(path).error,
                  QStringLiteral("It is too large for an activity file (%1 bytes).").arg(file.size));
    }
}

// A FIFO's open would wait for a writer for ever; it, a folder or a device named like an
// activity file is refused at once.
TEST(ActivityFile, OnlyRegularFilesAreRead) {
    const QTemporaryDir folder;
    // The suffix gives each of them the name of an activity file, so the refusal has to come from
    // what they are, not from an unknown kind.
    const QList<NonRegularFile> files = MakeNonRegularFiles(folder.path(), QStringLiteral(".gpx"));
    ASSERT_FALSE(files.isEmpty());
    for (const auto& [path, reason] : files) {
        // The first file of the list is passed as the FIFO in each round, whichever path is being
        // read, so the list must begin with it.
        const auto reading =
            CallOnFifo(files.front().path, [&path] { return importer::ReadActivityFile(path); });
        // Checked first because the result below is read through the optional.
        ASSERT_TRUE(reading.has_value()) << path.toStdString();
        EXPECT_EQ(reading->error, reason) << path.toStdString();
    }
    // A missing file gets a message of its own; only its start is compared, as the reason after it
    // can differ between systems.
    EXPECT_TRUE(importer::ReadActivityFile(folder.filePath(QStringLiteral("none.gpx")))
                    .error.startsWith(QLatin1String("It cannot be read: ")));
}

} // namespace

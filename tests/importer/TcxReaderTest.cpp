// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/TcxReader.h"

#include <gtest/gtest.h>

namespace {

using importer::ReadTcx;

// Wraps the activities in a whole TCX document, so a test writes just the part it is about. The
// text before the Activities element is 114 bytes long, which the broken XML row below relies on
// when it cuts the result to 120 bytes.
QByteArray tcx(const QByteArray& activities) {
    return "<?xml version=\"1.0\"?>\n<TrainingCenterDatabase "
           "xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\">\n<Activities>\n" +
           activities + "</Activities>\n</TrainingCenterDatabase>\n";
}

// A lap with its totals; its track points carry distances of their own that must not count.
const QByteArray LapWithTotals =
    "<Lap StartTime=\"2024-06-02T06:00:00Z\"><TotalTimeSeconds>600</TotalTimeSeconds>"
    "<DistanceMeters>2000</DistanceMeters><Calories>100</Calories><Track>"
    "<Trackpoint><Time>2024-06-02T06:00:00Z</Time><DistanceMeters>0</DistanceMeters>"
    "</Trackpoint><Trackpoint><Time>2024-06-02T06:10:00Z</Time>"
    "<DistanceMeters>9999</DistanceMeters></Trackpoint></Track></Lap>\n";
const QByteArray SecondLap =
    "<Lap StartTime=\"2024-06-02T06:10:00Z\"><TotalTimeSeconds>650.5</TotalTimeSeconds>"
    "<DistanceMeters>2100.25</DistanceMeters></Lap>\n";
// A lap without totals: the track gives 90 s, and 400 m from its first point's 4100 m to its
// last point's 4500 m (the laps before it disagree with its count).
const QByteArray LapFromTrack =
    "<Lap StartTime=\"2024-06-02T06:21:00Z\"><Track>"
    "<Trackpoint><Time>2024-06-02T06:21:00Z</Time><DistanceMeters>4100</DistanceMeters></Trackpoint>"
    "<Trackpoint><Time>2024-06-02T06:22:30Z</Time><DistanceMeters>4500</DistanceMeters></Trackpoint>"
    "</Track></Lap>\n";
// A lap without totals or distances: the geodesic of its positions (0.01 degree of the equator).
const QByteArray LapFromPositions =
    "<Lap><Track><Trackpoint><Time>2024-06-03T06:00:00Z</Time><Position><LatitudeDegrees>0</LatitudeDegrees>"
    "<LongitudeDegrees>0</LongitudeDegrees></Position></Trackpoint><Trackpoint><Time>2024-06-03T06:05:00Z</"
    "Time>"
    "<Position><LatitudeDegrees>0</LatitudeDegrees><LongitudeDegrees>0.01</LongitudeDegrees></Position>"
    "</Trackpoint></Track></Lap>\n";

// The first activity mixes laps with totals and one without, so the choice between totals and
// track has to be made lap by lap. The second has an Id that is no time and a lap without
// StartTime, which leaves its first track point as the source of the start.
TEST(TcxReader, LapTotalsAreSummedPerActivity) {
    const importer::ReadResult read =
        ReadTcx(tcx("<Activity Sport=\"Running\"><Id>2024-06-02T06:00:00Z</Id>\n" + LapWithTotals +
                    SecondLap + LapFromTrack +
                    "<Creator><Name>x</Name></Creator></Activity>\n"
                    "<Activity Sport=\"Running\"><Id>not a time</Id>" +
                    LapFromPositions + "</Activity>\n"));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(read.activities.size(), 2);
    const importer::Activity& first = read.activities[0];
    EXPECT_EQ(first.start, QDateTime(QDate(2024, 6, 2), QTime(6, 0), Qt::UTC));
    // 600 + 650.5 + 90 = 1340.5 s and 2000 + 2100.25 + 400 = 4500.25 m, that is 4.50025 km. Had
    // the 9999 m of the first lap's track counted, the distance would be far off.
    EXPECT_DOUBLE_EQ(first.seconds, 600 + 650.5 + 90);
    EXPECT_DOUBLE_EQ(first.kilometres, (2000 + 2100.25 + 400) / 1000);
    const importer::Activity& second = read.activities[1];
    EXPECT_EQ(second.start, QDateTime(QDate(2024, 6, 3), QTime(6, 0), Qt::UTC)); // from its track
    EXPECT_DOUBLE_EQ(second.seconds, 300);
    // On the equator the geodesic is an arc of a circle with radius 6378137 m. One degree is
    // radius * pi / 180, so 0.01 degree is radius * pi / 18000, about 1113.195 m; the last
    // division turns it into kilometres. The tolerance of 1e-9 km is a thousandth of a millimetre.
    EXPECT_NEAR(second.kilometres, 6378137.0 * 3.14159265358979323846 / 18000.0 / 1000, 1e-9);
}

// Laps without totals, as some apps export them: the track points count the distance from the
// activity's start, so each lap is what its points add to the laps before it (3 km, not the
// 1 + 2 + 3 km of the points' counts).
TEST(TcxReader, LapsWithoutTotalsTakeTheirShareOfTheDistance) {
    QByteArray laps;
    for (int lap = 0; lap < 3; ++lap) {
        laps += QStringLiteral("<Lap StartTime=\"2024-06-04T06:%1:00Z\"><Track>")
                    .arg(lap * 5, 2, 10, QLatin1Char('0'))
                    .toUtf8();
        // Three points a lap, at 0, 150 and 300 s. A lap's last point has the time and distance of
        // the next lap's first, 300 s and 1000 m between laps 0 and 1, so no time or distance
        // falls between laps.
        for (int point = 0; point <= 2; ++point) {
            // Seconds since 06:00:00, split into minutes and seconds below: lap 1, point 1 gives
            // 300 + 150 = 450, written as 06:07:30 with 1500 m.
            const int seconds = lap * 300 + point * 150;
            laps += QStringLiteral("<Trackpoint><Time>2024-06-04T06:%1:%2Z</Time>"
                                   "<DistanceMeters>%3</DistanceMeters></Trackpoint>")
                        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                        .arg(lap * 1000 + point * 500)
                        .toUtf8();
        }
        laps += "</Track></Lap>\n";
    }
    const importer::ReadResult read =
        ReadTcx(tcx("<Activity Sport=\"Running\"><Id>2024-06-04T06:00:00Z</Id>\n" + laps + "</Activity>\n"));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(read.activities.size(), 1);
    EXPECT_DOUBLE_EQ(read.activities[0].kilometres, 3.0);
    EXPECT_DOUBLE_EQ(read.activities[0].seconds, 3 * 300);
}

TEST(TcxReader, MalformedFilesGiveMessages) {
    struct Row {
        const char* what;
        QByteArray bytes;
        const char* message;
    };
    // Cut to 120 bytes, the broken XML ends in the middle of the opening Activities tag. The root
    // element's own tag is complete by then, so the message is about the XML and not about the
    // kind of file.
    const Row rows[] = {
        {"a GPX file", "<gpx/>", "not a TCX file"},
        {"broken XML", tcx("<Activity><Lap>").left(120), "not well-formed XML"},
        {"no activity", tcx(""), "no activity"},
        {"a course to follow",
         "<TrainingCenterDatabase><Courses><Course><Name>Loop</Name><Lap><TotalTimeSeconds>600"
         "</TotalTimeSeconds><DistanceMeters>2000</DistanceMeters></Lap></Course></Courses>"
         "</TrainingCenterDatabase>",
         "It holds only courses (routes to follow), no activity, so there is no run in it."},
        {"an activity without laps", tcx("<Activity><Id>2024-06-02T06:00:00Z</Id></Activity>"),
         "has no laps"},
        {"a lap time that is no number",
         tcx("<Activity><Lap><TotalTimeSeconds>ten</TotalTimeSeconds></Lap></Activity>"), "lap time on line"},
        {"a lap of no distance",
         tcx("<Activity><Lap><TotalTimeSeconds>10</TotalTimeSeconds></Lap></Activity>"),
         "no time or no distance"},
        {"a position out of range",
         tcx("<Activity><Lap><Track><Trackpoint><Position><LatitudeDegrees>100</LatitudeDegrees>"
             "<LongitudeDegrees>0</LongitudeDegrees></Position></Trackpoint></Track></Lap></Activity>"),
         "position on line"},
    };
    // EXPECT rather than ASSERT, so one failing row does not hide those after it; row.what tells
    // which one failed.
    for (const Row& row : rows) {
        const importer::ReadResult read = ReadTcx(row.bytes);
        EXPECT_FALSE(read.ok()) << row.what;
        EXPECT_TRUE(read.error.contains(QLatin1String(row.message)))
            << row.what << ": " << read.error.toStdString();
    }
}

} // namespace

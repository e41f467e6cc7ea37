#include "ActivityFiles.h"

#include "importer/ActivityFile.h"
#include "importer/GpxReader.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using importer::ReadGpx;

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
    const QByteArray gpx = GpxTrack({{{0, 0, "2024-05-01T07:00:00Z"}, {1, 0, "2024-05-01T08:00:00Z"}},
                                     {{50, 50, "2024-05-01T09:00:00Z"}, {50, 50, "2024-05-01T09:30:00.5Z"}}});
    const importer::ReadResult read = ReadGpx(gpx);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_NEAR(read.activities.front().kilometres * 1000, 110574.389, 0.001);
    EXPECT_DOUBLE_EQ(read.activities.front().seconds, 2.5 * 3600 + 0.5);
}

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
        {"no track", "<gpx></gpx>", "no track of two points"},
        {"one point", GpxTrack({{{0, 0, "2024-05-01T07:00:00Z"}}}), "no track of two points"},
        {"no times", GpxTrack({{{0, 0, nullptr}, {0, 1, nullptr}}}), "has no times"},
        {"latitude beyond 90", GpxTrack({{{91, 0, "2024-05-01T07:00:00Z"}, {0, 1, "2024-05-01T07:01:00Z"}}}),
         "no valid position"},
        {"unreadable time", GpxTrack({{{0, 0, "yesterday"}, {0, 1, "2024-05-01T07:01:00Z"}}}),
         "time that cannot be read"},
        {"time going back", GpxTrack({{{0, 0, "2024-05-01T07:01:00Z"}, {0, 1, "2024-05-01T07:00:00Z"}}}),
         "does not go forward"},
        {"entity bomb",
         "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">"
         "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;\">]><gpx><trk><name>&e;&e;&e;&e;</name></trk></gpx>",
         ""},
    };
    for (const MalformedCase& row : cases) {
        const importer::ReadResult read = ReadGpx(row.bytes);
        EXPECT_FALSE(read.ok()) << row.what;
        EXPECT_TRUE(read.activities.isEmpty()) << row.what;
        EXPECT_TRUE(read.error.contains(QLatin1String(row.message)))
            << row.what << ": " << read.error.toStdString();
    }
}

TEST(ActivityFile, KindFromTheNameElseFromTheContent) {
    using importer::ActivityKind;
    EXPECT_EQ(importer::KindOf(QStringLiteral("run.GPX"), QByteArray()), ActivityKind::Gpx);
    EXPECT_EQ(importer::KindOf(QStringLiteral("run.tcx"), QByteArray()), ActivityKind::Tcx);
    EXPECT_EQ(importer::KindOf(QStringLiteral("run.Fit"), QByteArray()), ActivityKind::Fit);
    EXPECT_EQ(importer::KindOf(QStringLiteral("export"), EquatorGpx()), ActivityKind::Gpx);
    EXPECT_EQ(importer::KindOf(QStringLiteral("export"), QByteArray("\x0e\x20\x08\x08\0\0\0\0.FIT", 12)),
              ActivityKind::Fit);
    EXPECT_EQ(importer::KindOf(QStringLiteral("notes.txt"), QByteArray("hello")), ActivityKind::Unknown);
    EXPECT_EQ(importer::ReadActivity(QStringLiteral("notes.txt"), "hello").error,
              QStringLiteral("It is not a GPX, TCX or FIT file."));
    EXPECT_EQ(importer::ReadActivity(QStringLiteral("run.gpx"), " \r\n").error,
              QStringLiteral("It is empty."));
}

TEST(ActivityFile, BoxTextsAreWhatTheMainWindowReads) {
    EXPECT_EQ(importer::TimeBoxText(100), QStringLiteral("0:01:40.00"));
    EXPECT_EQ(importer::TimeBoxText(3 * 3600 + 25 * 60 + 7.456), QStringLiteral("3:25:07.46"));
    EXPECT_EQ(importer::TimeBoxText(59.999), QStringLiteral("0:01:00.00"));
    EXPECT_EQ(importer::DistanceBoxText(11.1319491), QStringLiteral("11.132"));
}

} // namespace

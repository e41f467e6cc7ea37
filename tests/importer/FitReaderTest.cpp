// SPDX-License-Identifier: GPL-3.0-or-later
#include "FitEncoder.h"

#include "importer/FitReader.h"

#include <gtest/gtest.h>

namespace {

using importer::ReadFit;
using testsupport::FitEncoder;
using testsupport::FitSeconds;

constexpr int FileId = 0, Sport = 12, Session = 18, Lap = 19, Record = 20;
constexpr std::uint32_t Running = 1, Cycling = 2;

TEST(FitReader, CrcIsTheArcCrc) {
    EXPECT_EQ(importer::FitCrc("123456789"), 0xBB3D); // the check value of CRC-16/ARC
    EXPECT_EQ(importer::FitCrc(""), 0);
}

// A session's totals win over its laps and records; either byte order reads the same.
TEST(FitReader, SessionTotalsInEitherByteOrder) {
    for (const bool bigEndian : {false, true}) {
        FitEncoder fit;
        fit.define(0, FileId, {4}, bigEndian);
        fit.data(0, {FitSeconds("2024-07-01T05:59:00Z")});
        fit.define(1, Record, {253, 5}, bigEndian);
        fit.data(1, {FitSeconds("2024-07-01T06:00:00Z"), 0});
        fit.data(1, {FitSeconds("2024-07-01T06:30:00Z"), 999999});
        fit.define(2, Lap, {2, 7, 9}, bigEndian);
        fit.data(2, {FitSeconds("2024-07-01T06:00:00Z"), 1000000, 300000});
        fit.define(3, Session, {253, 2, 7, 9}, bigEndian);
        fit.data(3,
                 {FitSeconds("2024-07-01T06:31:00Z"), FitSeconds("2024-07-01T06:00:05Z"), 1834500, 512345});
        const importer::ReadResult read = ReadFit(fit.file());
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        const importer::Activity& run = read.activities.front();
        EXPECT_EQ(run.start, QDateTime(QDate(2024, 7, 1), QTime(6, 0, 5), Qt::UTC)) << bigEndian;
        EXPECT_DOUBLE_EQ(run.seconds, 1834.5) << bigEndian;
        EXPECT_DOUBLE_EQ(run.kilometres, 5.12345) << bigEndian;
    }
}

TEST(FitReader, LapsAreSummedWithoutASession) {
    FitEncoder fit;
    fit.define(5, Lap, {2, 7, 9});
    fit.data(5, {FitSeconds("2024-07-02T06:00:00Z"), 600000, 200000});
    fit.data(5, {FitSeconds("2024-07-02T06:10:00Z"), 0xFFFFFFFFu, 200000}); // no time: not a lap total
    fit.data(5, {FitSeconds("2024-07-02T06:10:00Z"), 650500, 210025});
    const importer::ReadResult read = ReadFit(fit.file());
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_DOUBLE_EQ(read.activities.front().seconds, 1250.5);
    EXPECT_DOUBLE_EQ(read.activities.front().kilometres, 4.10025);
}

// Records only: the time from compressed timestamps, the distance from the positions
// (semicircles: 2^31 is 180 degrees) when no record counts a distance.
TEST(FitReader, RecordsWithCompressedTimestampsAndPositions) {
    const std::uint32_t start = FitSeconds("2024-07-03T06:00:30Z"); // 30 = 0b11110 in the low five bits
    const std::uint32_t hundredthDegree = 1193046;                  // 0.01 degree in semicircles, nearly
    FitEncoder fit;
    fit.define(0, Record, {253, 0, 1});
    fit.data(0, {start, 0, 0});
    fit.define(1, Record, {0, 1});
    fit.compressed(1, 2, {0, hundredthDegree});      // offset 2 < 30: wraps to start + 4
    fit.compressed(1, 10, {0, 2 * hundredthDegree}); // start + 12
    const importer::ReadResult read = ReadFit(fit.file());
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_DOUBLE_EQ(read.activities.front().seconds, 12);
    const double degrees = 2 * hundredthDegree * 180.0 / 2147483648.0;
    EXPECT_NEAR(read.activities.front().kilometres, 6378.137 * degrees * 3.14159265358979323846 / 180, 1e-9);
}

// One session of the sport (field 5, an 8-bit enum) starting at the time.
QByteArray sessionFile(const char* start, std::uint32_t sport, std::uint32_t ms = 1834500,
                       std::uint32_t cm = 512345) {
    FitEncoder fit;
    fit.defineWithBytes(0, Session, {2, 7, 9}, {5});
    fit.data(0, {FitSeconds(start), ms, cm, sport});
    return fit.file();
}

// A multisport file: each session is a run of its own with its sport; a session without one
// takes the sport message's, and generic (0) names none.
TEST(FitReader, EachSessionWithItsSport) {
    FitEncoder fit;
    fit.defineWithBytes(0, Sport, {}, {0});
    fit.data(0, {Cycling});
    fit.defineWithBytes(1, Session, {2, 7, 9}, {5});
    fit.data(1, {FitSeconds("2024-07-05T06:00:00Z"), 3600000, 3000000, Cycling});
    fit.data(1, {FitSeconds("2024-07-05T07:00:00Z"), 1200000, 400000, Running});
    fit.data(1, {FitSeconds("2024-07-05T07:30:00Z"), 600000, 100000, 0});
    fit.define(2, Session, {2, 7, 9});
    fit.data(2, {FitSeconds("2024-07-05T08:00:00Z"), 60000, 10000});
    const importer::ReadResult read = ReadFit(fit.file());
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(read.activities.size(), 4);
    EXPECT_EQ(read.activities[0].sport, QStringLiteral("cycling"));
    EXPECT_DOUBLE_EQ(read.activities[0].kilometres, 30);
    EXPECT_EQ(read.activities[1].sport, QStringLiteral("running"));
    EXPECT_DOUBLE_EQ(read.activities[1].seconds, 1200);
    EXPECT_EQ(read.activities[2].sport, QString());
    EXPECT_EQ(read.activities[3].sport, QStringLiteral("cycling"));
    EXPECT_FALSE(importer::IsRun(read.activities[0]));
    EXPECT_TRUE(importer::IsRun(read.activities[1]));
    EXPECT_TRUE(importer::IsRun(read.activities[2]));
}

// A watch's file of the given file type (file id field 0) with a lap and its records, as a
// course (a route to follow, with the pace to keep) carries them too.
QByteArray typedFile(std::uint32_t fileType, const char* start) {
    FitEncoder fit;
    fit.defineWithBytes(0, FileId, {4}, {0});
    fit.data(0, {FitSeconds(start), fileType});
    fit.define(1, Lap, {2, 7, 9});
    fit.data(1, {FitSeconds(start), 1800000, 600000});
    fit.define(2, Record, {253, 5});
    fit.data(2, {FitSeconds(start), 0});
    fit.data(2, {FitSeconds(start) + 1800, 600000});
    return fit.file();
}

// Only an activity is a run that took place: a course or a workout is refused, saying what it
// is, and a chained file keeps the runs of its activity parts.
TEST(FitReader, OnlyActivityFilesHoldRuns) {
    constexpr std::uint32_t Activity = 4, Workout = 5, Course = 6;
    const char* start = "2024-07-07T06:00:00Z";
    struct Row {
        const char* what;
        QByteArray bytes;
        qsizetype runs;
        const char* error;
    };
    const Row rows[] = {
        {"an activity", typedFile(Activity, start), 1, ""},
        {"a course", typedFile(Course, start), 0,
         "It is a FIT course file, not an activity, so there is no run in it."},
        {"a workout", typedFile(Workout, start), 0,
         "It is a FIT workout file, not an activity, so there is no run in it."},
        {"a type of no name", typedFile(250, start), 0,
         "It is a FIT type 250 file, not an activity, so there is no run in it."},
        {"a course before an activity", typedFile(Course, start) + typedFile(Activity, start), 1, ""},
    };
    for (const Row& row : rows) {
        const importer::ReadResult read = ReadFit(row.bytes);
        EXPECT_EQ(read.activities.size(), row.runs) << row.what;
        EXPECT_EQ(read.error.toStdString(), row.error) << row.what;
    }
}

QByteArray withByte(QByteArray bytes, qsizetype at, char value) {
    bytes[at] = value;
    return bytes;
}

TEST(FitReader, MalformedFilesGiveMessages) {
    FitEncoder good;
    good.define(0, Session, {7, 9});
    good.data(0, {60000, 100000});
    const QByteArray file = good.file();
    ASSERT_TRUE(ReadFit(file).ok());

    FitEncoder undefined;
    undefined.raw("\x03");
    FitEncoder cutDefinition;
    cutDefinition.raw(QByteArray("\x40\x00\x00\x12\x00\x09\x07\x04", 8)); // nine fields announced, one there
    FitEncoder cutData;
    cutData.define(0, Session, {7, 9});
    cutData.raw(QByteArray("\x00\x01\x02\x03", 4));
    FitEncoder noBase;
    noBase.define(0, Record, {5});
    noBase.compressed(0, 3, {100});
    FitEncoder badOrder;
    badOrder.raw(QByteArray("\x40\x00\x07\x12\x00\x00", 6));
    FitEncoder hugeDeveloper;
    hugeDeveloper.raw(QByteArray("\x60\x00\x00\x12\x00\x00\xff", 7));
    FitEncoder nothing;
    nothing.define(0, FileId, {4});
    nothing.data(0, {1});

    struct Row {
        const char* what;
        QByteArray bytes;
        const char* message;
    };
    QByteArray longer = file;
    longer[4] = char(0xFF); // data size far beyond the file, and no header CRC to catch it
    longer[12] = longer[13] = 0;
    const Row rows[] = {
        {"not FIT", "<gpx/>", "not a FIT file"},
        {"header only", file.left(12), "impossible size"},
        {"header size beyond the file", withByte(file.left(14), 0, char(200)), "impossible size"},
        {"header CRC wrong", withByte(file, 12, char(file[12] ^ 1)), "header is damaged"},
        {"data size beyond the file", longer, "shorter than its header says"},
        {"content changed", withByte(file, 20, char(file[20] ^ 0x10)), "CRC does not match"},
        {"file cut off", file.left(file.size() - 3), "shorter than its header says"},
        {"data without definition", undefined.file(), "has no definition"},
        {"definition cut off", cutDefinition.file(), "runs past the end"},
        {"data message cut off", cutData.file(), "runs past the end"},
        {"time offset without a time", noBase.file(), "no earlier time"},
        {"unknown byte order", badOrder.file(), "unknown byte order"},
        {"developer fields cut off", hugeDeveloper.file(), "runs past the end"},
        {"no run in it", nothing.file(), "no session, lap or record"},
    };
    for (const Row& row : rows) {
        const importer::ReadResult read = ReadFit(row.bytes);
        EXPECT_FALSE(read.ok()) << row.what;
        EXPECT_TRUE(read.error.contains(QLatin1String(row.message)))
            << row.what << ": " << read.error.toStdString();
    }
}

// Parts chained one after the other each bring their runs; a damaged part refuses the file
// with its offset, however whole the part before it is.
TEST(FitReader, ChainedPartsAreReadAndEachMustBeWhole) {
    const QByteArray first = sessionFile("2024-07-06T06:00:00Z", Running, 13750, 5000);
    const QByteArray second = sessionFile("2024-07-06T18:00:00Z", Running);
    const importer::ReadResult both = ReadFit(first + second);
    ASSERT_TRUE(both.ok()) << both.error.toStdString();
    ASSERT_EQ(both.activities.size(), 2);
    EXPECT_DOUBLE_EQ(both.activities[1].seconds, 1834.5);

    const QString at = QStringLiteral("Its part at byte %1 is damaged: ").arg(first.size());
    struct Row {
        const char* what;
        QByteArray second;
        QString message;
    };
    const Row rows[] = {
        {"header CRC", withByte(second, 12, char(second[12] ^ 1)),
         at + "its FIT header is damaged (CRC mismatch)."},
        {"no FIT mark", withByte(second, 9, 'X'), at + "it is not a FIT file (no FIT header)."},
        {"cut off", second.left(20),
         at + "it is shorter than its header says (32 data bytes announced, 4 present)."},
        {"content", withByte(second, 20, char(second[20] ^ 0x10)),
         at + "it is damaged: its CRC does not match its content."},
        {"a stray byte", QByteArray(1, '\0'), at + "it is not a FIT file (no FIT header)."},
    };
    for (const Row& row : rows) {
        const importer::ReadResult read = ReadFit(first + row.second);
        EXPECT_FALSE(read.ok()) << row.what;
        EXPECT_EQ(read.error.toStdString(), row.message.toStdString()) << row.what;
    }
}

// A time below 0x10000000 counts from when the watch was switched on, not from the FIT epoch: a
// run with such a start has no date (it does not go into the log as one of 1990), but keeps its
// time and distance.
TEST(FitReader, TimesBeforeTheWatchKnewTheDateGiveNoDate) {
    const struct {
        const char* what;
        std::uint32_t start;
        QDateTime expected;
    } rows[] = {
        {"an hour after switching on", 3600, QDateTime()},
        {"the last count of the device", 0x0FFFFFFF, QDateTime()},
        {"the first time of day", 0x10000000, QDateTime(QDate(1998, 7, 3), QTime(21, 24, 16), Qt::UTC)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        FitEncoder fit;
        fit.define(0, Session, {2, 7, 9});
        fit.data(0, {row.start, 1800000, 500000});
        const importer::ReadResult read = ReadFit(fit.file());
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(read.activities.front().start, row.expected);
        EXPECT_DOUBLE_EQ(read.activities.front().seconds, 1800);
        EXPECT_DOUBLE_EQ(read.activities.front().kilometres, 5);
    }
}

} // namespace

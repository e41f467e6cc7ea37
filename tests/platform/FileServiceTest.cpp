// SPDX-License-Identifier: GPL-3.0-or-later
// The host file service: DOS error codes, DOS date stamps, attributes, private files beside a
// destination, folders.
#include "platform/FileService.h"
#include "platform/AbandonedFile.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

using platform::DosAttribute::Hidden;
using platform::DosAttribute::ReadOnly;
using platform::DosAttribute::System;

TEST(DosErrors, HostErrorsMapOntoTheDosCodes) {
    const struct {
        int error;
        int dos;
    } cases[] = {{ENOENT, 2},  {ENOTDIR, 3},  {EMFILE, 4}, {EACCES, 5},  {EPERM, 5},   {EROFS, 19},
                 {ENOSPC, 39}, {EDQUOT, 39}, {EFBIG, 29},  {ETXTBSY, 32}, {EBUSY, 32}, {EAGAIN, 33},
                 {EEXIST, 80}, {EIO, 31}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::dosErrorFromErrno(c.error), c.dos) << c.error;
}

TEST(DosStamps, PackingAndItsLimits) {
    const struct {
        QDateTime when;
        std::uint16_t date;
        std::uint16_t time;
    } cases[] = {
        {QDateTime(QDate(1994, 3, 15), QTime(14, 30, 59)), std::uint16_t((14 << 9) | (3 << 5) | 15),
         std::uint16_t((14 << 11) | (30 << 5) | 29)},
        {QDateTime(QDate(1980, 1, 1), QTime(0, 0, 0)), std::uint16_t((1 << 5) | 1), 0},
        {QDateTime(QDate(1970, 6, 1), QTime(12, 0, 0)), std::uint16_t((1 << 5) | 1), 0},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)), std::uint16_t((46 << 9) | (12 << 5) | 31),
         std::uint16_t((23 << 11) | (59 << 5) | 29)},
    };
    for (const auto& c : cases) {
        const platform::DosStamp stamp = platform::dosStampFromDateTime(c.when);
        EXPECT_EQ(stamp.date, c.date) << c.when.toString().toStdString();
        EXPECT_EQ(stamp.time, c.time) << c.when.toString().toStdString();
    }
    const platform::DosStamp stamp{std::uint16_t((14 << 9) | (3 << 5) | 15),
                                   std::uint16_t((14 << 11) | (30 << 5) | 29)};
    EXPECT_EQ(platform::dateTimeFromDosStamp(stamp), QDateTime(QDate(1994, 3, 15), QTime(14, 30, 58)));
}

// The zone named once must be the zone the C library takes when none is named, and a zone the
// user named stays.
TEST(DosStamps, TheLocalZoneReadOnceIsTheSameZone) {
    const QByteArray pinned = qgetenv("TZ");
    const auto secondsOf = [] {
        std::vector<qint64> seconds;
        for (const auto& [year, month] : {std::pair{1994, 1}, {2026, 3}, {2026, 7}, {2026, 10}, {2107, 12}}) {
            const platform::DosStamp stamp{std::uint16_t(((year - 1980) << 9) | (month << 5) | 28),
                                           std::uint16_t((2 << 11) | (30 << 5))};
            seconds.push_back(platform::dateTimeFromDosStamp(stamp).toSecsSinceEpoch());
        }
        return seconds;
    };
    qunsetenv("TZ");
    const std::vector<qint64> unnamed = secondsOf();
    platform::readLocalZoneOnce();
    EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    EXPECT_EQ(secondsOf(), unnamed);

    qputenv("TZ", "Europe/Berlin");
    platform::readLocalZoneOnce();
    EXPECT_EQ(qgetenv("TZ"), QByteArray("Europe/Berlin"));
    qputenv("TZ", pinned);
}

// Sets TZ for the scope (unset for a null zone) and puts back what was there.
class ZoneForScope {
public:
    explicit ZoneForScope(const char* zone) : m_was(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ")) {
        set(zone);
    }
    ~ZoneForScope() { m_was ? qputenv("TZ", m_old) : qunsetenv("TZ"); }
    static void set(const char* zone) { zone ? qputenv("TZ", zone) : qunsetenv("TZ"); }

private:
    bool m_was;
    QByteArray m_old;
};

platform::DosStamp dosStamp(int year, int month, int day, int hour, int minute, int secondField) {
    return {std::uint16_t(((year - 1980) << 9) | (month << 5) | day),
            std::uint16_t((hour << 11) | (minute << 5) | secondField)};
}

// Zones with and without summer time, north and south, one changing by half an hour, and none.
const char* const Zones[] = {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "UTC", nullptr};

// A stamp's seconds are what QDateTime makes of its local time, in each zone in turn (a zone
// must not get the answers of the one before), through the hours the clocks change, at the
// first and last DOS dates, and none for a stamp whose day is no date.
TEST(DosStamps, SecondsAreThoseOfTheLocalDateTimeInEveryZone) {
    const struct {
        platform::DosStamp stamp;
        bool valid;
    } edges[] = {
        {dosStamp(1980, 1, 1, 0, 0, 0), true},
        {dosStamp(2107, 12, 31, 23, 59, 29), true}, // 58 seconds
        {dosStamp(1996, 2, 29, 12, 0, 0), true},
        {dosStamp(1995, 6, 1, 12, 1, 1), true},     // 2 seconds
        {dosStamp(1995, 0, 1, 12, 0, 0), false},    // month 0
        {dosStamp(1995, 13, 1, 12, 0, 0), false},
        {dosStamp(1995, 6, 0, 12, 0, 0), false},    // day 0
        {dosStamp(1995, 2, 29, 12, 0, 0), false},
        {dosStamp(2100, 2, 29, 12, 0, 0), false},   // no leap year
        // No time of day: QDateTime takes the day's midnight.
        {dosStamp(1995, 6, 1, 24, 0, 0), true},
        {dosStamp(1995, 6, 1, 12, 60, 0), true},
        {dosStamp(1995, 6, 1, 12, 0, 30), true},    // 60 seconds
    };
    std::vector<platform::DosStamp> stamps;
    for (const auto& edge : edges)
        stamps.push_back(edge.stamp);
    // The days the clocks change in Europe, North America and on Lord Howe Island, every quarter
    // of an hour from midnight to five.
    for (const auto& [year, month, day] : {std::tuple{2026, 3, 29}, {2026, 10, 25}, {2026, 3, 8}, {2026, 11, 1},
                                           {2026, 4, 5}, {2026, 10, 4}, {1994, 3, 27}, {1994, 9, 25}}) {
        for (int quarter = 0; quarter < 20; ++quarter)
            stamps.push_back(dosStamp(year, month, day, quarter / 4, quarter % 4 * 15, 0));
    }
    const ZoneForScope restore(nullptr);
    for (const char* zone : Zones) {
        ZoneForScope::set(zone);
        SCOPED_TRACE(zone ? zone : "no TZ");
        for (const platform::DosStamp& stamp : stamps) {
            const QDateTime local(QDate(int(stamp.year()), int(stamp.month()), int(stamp.day())),
                                  QTime(int(stamp.hour()), int(stamp.minute()), int(stamp.second())));
            const std::optional<qint64> expected =
                local.isValid() ? std::optional<qint64>(local.toSecsSinceEpoch()) : std::nullopt;
            // Twice: the second answer is the one remembered.
            EXPECT_EQ(platform::secondsFromDosStamp(stamp), expected) << local.toString().toStdString();
            EXPECT_EQ(platform::secondsFromDosStamp(stamp), expected) << local.toString().toStdString();
        }
    }
    for (const auto& edge : edges)
        EXPECT_EQ(platform::secondsFromDosStamp(edge.stamp).has_value(), edge.valid)
            << edge.stamp.year() << "-" << edge.stamp.month() << "-" << edge.stamp.day() << " " << edge.stamp.hour()
            << ":" << edge.stamp.minute() << ":" << edge.stamp.second();
}

// A file's time becomes the stamp of its local date and time, as QDateTime gives them: odd
// seconds rounded down, before 1980 the first DOS date, after 2107 the year held there.
TEST(DosStamps, AFileTimeIsPackedAsItsLocalDateTime) {
    const auto packed = [](qint64 seconds) {
        const QDateTime t = QDateTime::fromSecsSinceEpoch(seconds);
        if (t.date().year() < 1980)
            return platform::DosStamp{std::uint16_t((1 << 5) | 1), 0};
        const int years = std::min(t.date().year() - 1980, 127);
        return platform::DosStamp{
            std::uint16_t((years << 9) | (t.date().month() << 5) | t.date().day()),
            std::uint16_t((t.time().hour() << 11) | (t.time().minute() << 5) | (t.time().second() / 2))};
    };
    std::vector<qint64> times{-86400, -1, 0, 315532799, 315532800, 315532801, 315575999, 315576001,
                              4354819199, 4354819200, 4514791507, 7258118400};
    // Through the days the clocks change (2026 and 1994), an odd number of seconds apart.
    for (const qint64 day : {1774742400LL, 1792886400LL, 1772928000LL, 1793491200LL, 1775347200LL,
                             1790985600LL, 764726400LL, 780451200LL}) {
        for (qint64 at = day - 86400; at < day + 86400; at += 899)
            times.push_back(at);
    }
    const ZoneForScope restore(nullptr);
    for (const char* zone : Zones) {
        ZoneForScope::set(zone);
        SCOPED_TRACE(zone ? zone : "no TZ");
        for (const qint64 seconds : times)
            EXPECT_EQ(platform::dosStampFromSeconds(seconds), packed(seconds)) << seconds;
    }
}

class FileServiceTest : public ::testing::Test {
protected:
    FileServiceTest() { QDir().mkpath(root.tempDir()); }
    QString path(const char* name) const { return root.tempDir() + QLatin1Char('/') + QLatin1String(name); }
    testsupport::TempDriveRoot root;
    platform::HostFileService files;
};

TEST_F(FileServiceTest, OpenFailuresGiveDosCodes) {
    testsupport::writeAll(path("FILE"), "x");
    const struct {
        QString path;
        platform::OpenMode mode;
        int error;
    } cases[] = {
        {path("MISSING"), platform::OpenMode::Read, 2},
        {path("MISSING"), platform::OpenMode::Append, 2},
        {path("FILE/BELOW"), platform::OpenMode::Create, 3},
        {path("NO/SUCH/DIR"), platform::OpenMode::Create, 2},
        {root.tempDir(), platform::OpenMode::Create, 5},
    };
    for (const auto& c : cases) {
        const platform::OpenResult opened = files.open(c.path, c.mode);
        EXPECT_FALSE(opened.file) << c.path.toStdString();
        EXPECT_EQ(opened.error, c.error) << c.path.toStdString();
    }
}

// Over 9 MB: the blocks cross the host buffer's edges many times.
TEST_F(FileServiceTest, CreateAppendAndReadInSmallBlocks) {
    constexpr int Blocks = 9000;
    QByteArray expected;
    {
        platform::OpenResult created = files.open(path("F"), platform::OpenMode::Create);
        ASSERT_TRUE(created.file);
        for (int i = 0; i < Blocks; ++i) {
            const QByteArray block(1000, char('a' + i % 26));
            ASSERT_EQ(created.file->write(block.constData(), 1000), 1000);
            expected += block;
        }
        EXPECT_TRUE(created.file->commit());
    }
    {
        platform::OpenResult appended = files.open(path("F"), platform::OpenMode::Append);
        ASSERT_TRUE(appended.file);
        ASSERT_TRUE(appended.file->seekToEnd());
        EXPECT_EQ(appended.file->write("end", 3), 3);
        expected += "end";
    }
    platform::OpenResult opened = files.open(path("F"), platform::OpenMode::Read);
    ASSERT_TRUE(opened.file);
    QByteArray content;
    char block[1024];
    std::int64_t n = 0;
    while ((n = opened.file->read(block, sizeof block)) > 0) {
        content.append(block, qsizetype(n));
        if (n < qint64(sizeof block))
            break; // a short block is the last
    }
    EXPECT_EQ(content.size(), Blocks * 1000 + 3);
    EXPECT_TRUE(content == expected);
    EXPECT_EQ(opened.file->read(block, sizeof block), 0);
}

// The read buffer is sized by the look at the file its date took: a file that grew after that
// look is still read to its new end.
TEST_F(FileServiceTest, AFileThatGrowsAfterItsDateWasReadIsReadWhole) {
    testsupport::writeAll(path("GROWS"), "start");
    platform::OpenResult opened = files.open(path("GROWS"), platform::OpenMode::Read);
    ASSERT_TRUE(opened.file);
    ASSERT_TRUE(opened.file->stamp());
    const QByteArray more(100000, 'm');
    {
        QFile file(path("GROWS"));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(more);
    }
    QByteArray content;
    char block[1024];
    for (std::int64_t n = 0; (n = opened.file->read(block, sizeof block)) > 0;)
        content.append(block, qsizetype(n));
    EXPECT_TRUE(content == "start" + more) << content.size();
}

TEST_F(FileServiceTest, FilesBesideAreNewAndPrivate) {
    testsupport::writeAll(path("DEST.EXE"), "old");
    platform::OpenResult first = files.createBeside(path("DEST.EXE"), {});
    platform::OpenResult second = files.createBeside(path("DEST.EXE"), {});
    ASSERT_TRUE(first.file && second.file);
    EXPECT_NE(first.path, second.path);
    EXPECT_EQ(QFileInfo(first.path).path(), root.tempDir());
    EXPECT_EQ(files.permissions(first.path), 0600u);
    EXPECT_EQ(first.file->write("new", 3), 3);
    EXPECT_TRUE(first.file->commit());
    EXPECT_EQ(files.rename(first.path, path("DEST.EXE")), 0);
    EXPECT_EQ(testsupport::readAll(path("DEST.EXE")), QByteArray("new"));
    EXPECT_EQ(files.rename(path("GONE"), path("DEST.EXE")), 2);
    EXPECT_EQ(platform::OpenResult(files.createBeside(path("NO/DIR/X"), {})).error, 2);
}

TEST_F(FileServiceTest, StampsAndAttributes) {
    testsupport::writeAll(path("F"), "x");
    const platform::DosStamp stamp{std::uint16_t((14 << 9) | (3 << 5) | 15),
                                   std::uint16_t((14 << 11) | (30 << 5) | 29)};
    ASSERT_TRUE(files.setStamp(path("F"), stamp));
    EXPECT_EQ(files.open(path("F"), platform::OpenMode::Read).file->stamp(), stamp);
    EXPECT_EQ(QFileInfo(path("F")).lastModified(), QDateTime(QDate(1994, 3, 15), QTime(14, 30, 58)));

    EXPECT_EQ(files.attributes(path("F")), 0u);
    ASSERT_TRUE(files.setAttributes(path("F"), ReadOnly));
    EXPECT_EQ(*files.permissions(path("F")) & 0222, 0u);
    EXPECT_EQ(files.attributes(path("F")), ReadOnly);
    ASSERT_TRUE(files.setAttributes(path("F"), 0));
    EXPECT_NE(*files.permissions(path("F")) & 0200, 0u);
    EXPECT_FALSE(files.attributes(path("MISSING")));

    ASSERT_TRUE(files.setAttributes(path("F"), Hidden | System));
    char text[16] = {};
    const ssize_t n =
        ::getxattr(QFile::encodeName(path("F")).constData(), "user.DOSATTRIB", text, sizeof text);
    if (n < 0) {
        EXPECT_EQ(files.attributes(path("F")), 0u) << "without extended attributes nothing is kept";
        return;
    }
    EXPECT_EQ(QByteArray(text, int(n)), QByteArray("0x6"));
    EXPECT_EQ(files.attributes(path("F")), Hidden | System);
}

TEST_F(FileServiceTest, FoldersAndTheirParentsAreMade) {
    EXPECT_EQ(files.makeFolders(path("A/B/C")), 0);
    EXPECT_TRUE(QFileInfo(path("A/B/C")).isDir());
    EXPECT_EQ(files.makeFolders(path("A/B/C")), 0);
    testsupport::writeAll(path("FILE"), "x");
    EXPECT_EQ(files.makeFolders(path("FILE/SUB")), 3);
    EXPECT_NE(files.makeFolders(path("FILE")), 0);
}

} // namespace

namespace {

// Reads and writes keep apart on a file open for both: what was written is never read back as
// if it were the file's, and closing writes out exactly what was written, never read-ahead.
TEST_F(FileServiceTest, ReadingNeverWritesAndWritingIsNeverReadBack) {
    QString written;
    {
        platform::OpenResult copy = files.createBeside(path("BOTH.DAT"), {});
        ASSERT_TRUE(copy.file);
        written = copy.path;
        ASSERT_EQ(copy.file->write("abcdef", 6), 6);
        char buffer[8] = {};
        EXPECT_EQ(copy.file->read(buffer, 3), 0) << "the file ends where it was written to";
    }
    EXPECT_EQ(testsupport::readAll(written), QByteArray("abcdef"));
    {
        platform::OpenResult source = files.open(written, platform::OpenMode::Read);
        ASSERT_TRUE(source.file);
        char buffer[2] = {};
        EXPECT_EQ(source.file->read(buffer, 2), 2);
        EXPECT_EQ(source.file->error(), 0);
    }
    EXPECT_EQ(testsupport::readAll(written), QByteArray("abcdef"));
}

// The name of each temporary is told before the file is made, and the file is held locked
// while it is open: one nobody holds is a leftover.
TEST_F(FileServiceTest, TemporariesAreAnnouncedFirstAndHeldWhileOpen) {
    QStringList announced;
    platform::OpenResult copy = files.createBeside(path("A.TXT"), [&announced](const QString& name) {
        EXPECT_FALSE(QFileInfo::exists(name));
        announced << name;
    });
    ASSERT_TRUE(copy.file);
    EXPECT_EQ(announced, QStringList{copy.path});
    EXPECT_TRUE(platform::isTemporaryBesideOf(QStringLiteral("A.TXT"), QFileInfo(copy.path).fileName()));
    EXPECT_FALSE(platform::removeIfAbandoned(copy.path)) << "held by its writer";
    copy.file.reset();
    EXPECT_TRUE(platform::removeIfAbandoned(copy.path));
    EXPECT_FALSE(QFileInfo::exists(copy.path));
}

} // namespace

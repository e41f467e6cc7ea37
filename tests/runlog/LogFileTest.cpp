// SPDX-License-Identifier: GPL-3.0-or-later
#include "logformat/LogFile.h"

#include "support/FileSizeLimit.h"
#include "support/PermissionBits.h"
#include "support/NonRegularFiles.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using testsupport::FileSizeLimit;
using testsupport::readAll;
using testsupport::writeAll;

// Runs logformat::AppendToFile against real paths and checks both what it returns and what it
// leaves on disk. A test first puts the log's path into one state, such as missing, ending without
// a line break, blocked by a file or folder, read-only or short of room, and then appends a line.
// std::nullopt means the line was written, while a string is the reason it was not. After a
// failure the tests also look at the old content, since a refused line must not cost the user
// earlier ones. Each test gets its own fixture and so its own temporary root.
class LogFileTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    QString path(const QString& relative) const { return root.root() + QLatin1Char('/') + relative; }
};

TEST_F(LogFileTest, CreatesTheFileAndItsMissingFolders) {
    // The test makes neither KALVORA nor RUNS, so the append itself has to create the folders
    // before it can open the file.
    const QString log = path(QStringLiteral("c/KALVORA/RUNS/RUNLOG.TXT"));
    EXPECT_EQ(logformat::AppendToFile(log, "first\r\n"), std::nullopt);
    EXPECT_EQ(readAll(log), QByteArray("first\r\n"));
}

TEST_F(LogFileTest, AppendsAfterEveryEarlierByte) {
    const QString log = path(QStringLiteral("RUNLOG.TXT"));
    // An earlier line the user edited, without a final line break: kept byte for byte, and the
    // new line starts a line of its own instead of running on into the user's comment.
    writeAll(log, "20-Dec-95\tmy own comment");
    // The old text ends in a letter, so this append puts CR LF before its line; the next one finds
    // the CR LF of "second" and adds nothing in front.
    EXPECT_EQ(logformat::AppendToFile(log, "second\r\n"), std::nullopt);
    EXPECT_EQ(logformat::AppendToFile(log, "third\r\n"), std::nullopt);
    EXPECT_EQ(readAll(log), QByteArray("20-Dec-95\tmy own comment\r\nsecond\r\nthird\r\n"));
}

TEST_F(LogFileTest, ALineBreakIsAddedOnlyWhereTheLastLineHasNone) {
    struct Row {
        const char* what;
        QByteArray earlier;
        QByteArray after;
    };
    // A last byte of CR or LF counts as a line end and is kept as it is, not turned into CR LF.
    // Any other last byte, even a blank, gets CR LF first: "old " becomes "old \r\nnew\r\n". An
    // empty file has no last line to end, so it gets no leading break.
    const Row rows[] = {
        {"empty file", "", "new\r\n"},
        {"CR LF", "old\r\n", "old\r\nnew\r\n"},
        {"LF alone, as host editors write", "old\n", "old\nnew\r\n"},
        {"CR alone", "old\r", "old\rnew\r\n"},
        {"no line break", "old", "old\r\nnew\r\n"},
        {"a blank after the comment", "old ", "old \r\nnew\r\n"},
    };
    for (const Row& row : rows) {
        const QString log = path(QStringLiteral("RUNLOG.TXT"));
        writeAll(log, row.earlier);
        EXPECT_EQ(logformat::AppendToFile(log, "new\r\n"), std::nullopt) << row.what;
        EXPECT_EQ(readAll(log), row.after) << row.what;
    }
}

TEST_F(LogFileTest, AParentThatIsAFileIsReportedAndNothingIsCreated) {
    writeAll(path(QStringLiteral("BLOCKED")), "not a folder");
    const QString log = path(QStringLiteral("BLOCKED/LOGS/RUNLOG.TXT"));
    const std::optional<QString> reason = logformat::AppendToFile(log, "line\r\n");
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(reason->contains(QStringLiteral("Not a directory"))) << reason->toStdString();
    EXPECT_EQ(readAll(path(QStringLiteral("BLOCKED"))), QByteArray("not a folder"));
}

TEST_F(LogFileTest, AFolderInTheWayIsReportedAndKept) {
    const QString log = path(QStringLiteral("RUNLOG.TXT"));
    // RUNLOG.TXT is itself made a folder here; the folder inside it would show up a removal or
    // replacement.
    ASSERT_TRUE(QDir().mkpath(log + QStringLiteral("/inside")));
    const std::optional<QString> reason = logformat::AppendToFile(log, "line\r\n");
    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(reason->isEmpty());
    EXPECT_TRUE(QFileInfo(log).isDir());
    EXPECT_TRUE(QFileInfo::exists(log + QStringLiteral("/inside")));
}

// The open of a FIFO for writing waits for a reader for ever: it is refused at once.
TEST_F(LogFileTest, AFifoInTheLogsPlaceIsRefusedAtOnce) {
    const QString log = path(QStringLiteral("RUNLOG.TXT"));
    ASSERT_TRUE(testsupport::MakeFifo(log));
    const auto reason =
        testsupport::CallOnFifo(log, [&] { return logformat::AppendToFile(log, "line\r\n"); });
    ASSERT_TRUE(reason.has_value());
    EXPECT_EQ(*reason, QStringLiteral("It is not a regular file (a pipe, socket or device)."));
}

TEST_F(LogFileTest, AFullDiskIsReported) {
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full on this host";
    // Opening this device works and only writing to it fails. The refusal that a FIFO gets must
    // therefore not catch it, or the reason would not be the write error expected here.
    const std::optional<QString> reason = logformat::AppendToFile(QStringLiteral("/dev/full"), "line\r\n");
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(reason->contains(QStringLiteral("No space left on device"))) << reason->toStdString();
}

TEST_F(LogFileTest, AReadOnlyFileIsReportedAndKept) {
    const testsupport::PermissionBitsBind bind;
    // Permission bits do not hold back a process running as root, so the test goes on only when
    // they take effect.
    ASSERT_TRUE(bind.binding());
    const QString log = path(QStringLiteral("RUNLOG.TXT"));
    writeAll(log, "old\r\n");
    QFile::setPermissions(log, QFile::ReadOwner | QFile::ReadUser);
    EXPECT_TRUE(logformat::AppendToFile(log, "new\r\n").has_value());
    EXPECT_EQ(readAll(log), QByteArray("old\r\n"));
}

TEST_F(LogFileTest, AShortWriteIsTakenBack) {
    const QString log = path(QStringLiteral("RUNLOG.TXT"));
    const QByteArray old("20-Dec-95\t26:58\t \r\n");
    writeAll(log, old);
    const QByteArray line(200, 'x');
    std::optional<QString> reason;
    {
        // The old line is 19 bytes, so the limit is 69. The new line needs 202 bytes and only 50
        // of them fit, so the append has to cut the file back to 19. The inner block ends the
        // limit before the later append.
        FileSizeLimit limit(rlim_t(old.size() + 50));
        if (!limit.active())
            GTEST_SKIP() << "cannot limit the file size";
        reason = logformat::AppendToFile(log, line + "\r\n");
    }
    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(reason->isEmpty());
    EXPECT_EQ(readAll(log), old);
    // The file takes the next line whole once there is room again.
    EXPECT_EQ(logformat::AppendToFile(log, "next\r\n"), std::nullopt);
    EXPECT_EQ(readAll(log), old + "next\r\n");
}

TEST_F(LogFileTest, AnUnmappedDriveIsReported) {
    // An empty host path is how a drive without a mapping reaches this function, and the reason
    // has to speak of the drive.
    const std::optional<QString> reason = logformat::AppendToFile(QString(), "line\r\n");
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(reason->contains(QStringLiteral("drive"))) << reason->toStdString();
}

} // namespace

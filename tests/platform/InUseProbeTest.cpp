// SPDX-License-Identifier: GPL-3.0-or-later
// The in-use probe against real processes: one that holds a file open, one that runs it.
#include "platform/InUseProbe.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

class InUseProbeTest : public ::testing::Test {
protected:
    InUseProbeTest() {
        QDir().mkpath(root.tempDir());
        testsupport::writeAll(file, "content");
    }
    ~InUseProbeTest() override {
        child.kill();
        child.waitForFinished();
    }

    // A shell that opens the file as told on descriptor 3, says so, and waits.
    void holdOpen(const char* redirection) {
        child.start(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("exec 3%1\"$0\"; echo ready; exec sleep 30").arg(QLatin1String(redirection)),
             file});
        ASSERT_TRUE(child.waitForReadyRead(10000));
    }

    testsupport::TempDriveRoot root;
    QString file = root.tempDir() + QStringLiteral("/PROGRAM.EXE");
    QProcess child;
    platform::ProcInUseProbe probe;
};

TEST_F(InUseProbeTest, AFileNobodyUsesIsFree) {
    EXPECT_FALSE(probe.inUse(file));
    EXPECT_EQ(probe.holder(file), QString());
    EXPECT_FALSE(probe.inUse(root.tempDir() + QStringLiteral("/MISSING")));
}

TEST_F(InUseProbeTest, OpenForWritingIsInUse) {
    holdOpen(">>");
    EXPECT_TRUE(probe.inUse(file));
    // The shell, or the sleep it becomes, keeping descriptor 3.
    EXPECT_TRUE(probe.holder(file).endsWith(QStringLiteral(" (process %1)").arg(child.processId())))
        << probe.holder(file).toStdString();
}

TEST_F(InUseProbeTest, OpenForReadingOnlyIsFree) {
    holdOpen("<");
    EXPECT_FALSE(probe.inUse(file));
}

TEST_F(InUseProbeTest, ARunningProgramIsInUse) {
    QFile::remove(file);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), file));
    child.start(file, {QStringLiteral("30")});
    ASSERT_TRUE(child.waitForStarted(10000));
    EXPECT_TRUE(probe.inUse(file));
    EXPECT_EQ(probe.holder(file), QStringLiteral("PROGRAM.EXE (process %1)").arg(child.processId()));
    child.kill();
    child.waitForFinished();
    EXPECT_FALSE(probe.inUse(file));
}

TEST_F(InUseProbeTest, AMappedFileIsInUse) {
    // A process table of our own: one process whose maps name the file by device and inode,
    // one that names it by path only (as an overlay's underlying device shows).
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    const QString proc = root.root() + QStringLiteral("/proc");
    const QByteArray byId = QStringLiteral("7f00-7f10 r-xp 00000000 %1:%2 %3 /elsewhere/name\n")
                                .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                                .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                                .arg(st.st_ino)
                                .toLatin1();
    const QByteArray byPath =
        "7f00-7f10 r--p 00000000 00:99 1 " + QFile::encodeName(QFileInfo(file).canonicalFilePath()) + "\n";
    const QByteArray other = "7f00-7f10 r--p 00000000 00:99 1 /usr/lib/other.so\n";
    for (const auto& [maps, expected] : {std::pair{byId, true}, {byPath, true}, {other, false}}) {
        QDir(proc).removeRecursively();
        QDir().mkpath(proc + QStringLiteral("/4242"));
        testsupport::writeAll(proc + QStringLiteral("/4242/maps"), maps);
        platform::ProcInUseProbe fixedTable(proc);
        EXPECT_EQ(fixedTable.inUse(file), expected) << maps.constData();
        // No exe link to name the program by: its process's name, else its number.
        testsupport::writeAll(proc + QStringLiteral("/4242/comm"), "mapper\n");
        EXPECT_EQ(fixedTable.holder(file), expected ? QStringLiteral("mapper (process 4242)") : QString());
        QFile::remove(proc + QStringLiteral("/4242/comm"));
        EXPECT_EQ(fixedTable.holder(file), expected ? QStringLiteral("process 4242") : QString());
    }
}

} // namespace

namespace {

// One look at /proc answers for many files; a file found in use is looked at afresh, so one
// that its program let go of is free at once (the user's Retry after closing the program).
TEST_F(InUseProbeTest, AFileFoundInUseIsLookedAtAgain) {
    EXPECT_FALSE(probe.inUse(file));
    holdOpen(">>");
    const QString other = root.tempDir() + QStringLiteral("/OTHER.DLL");
    testsupport::writeAll(other, "x");
    EXPECT_FALSE(probe.inUse(other));
    QThread::msleep(1100);
    EXPECT_TRUE(probe.inUse(file));
    child.kill();
    child.waitForFinished();
    EXPECT_FALSE(probe.inUse(file));
}

} // namespace

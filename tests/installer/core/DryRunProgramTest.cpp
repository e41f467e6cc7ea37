// SPDX-License-Identifier: GPL-3.0-or-later
// The dry run against the real run, end to end: for each copy mode and state of the destination
// (and destinations on drives that cannot take them), the dry run's line for the file says what
// the real run then does with it, and both end with the same exit code.
#include "InstallProgramFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::ProgramRun;

enum class Existing { None, Older, Newer, ReadOnly, Link };

struct ModeCase {
    int mode;
    Existing existing;
    const char* outcome; // the real run's word for the file, which the dry run's line must mean
};

class DryRunProgramTest : public testsupport::InstallProgramFixture {
protected:
    QString destination() const { return root.driveC() + QStringLiteral("/PROG/A.TXT"); }

    void prepare(Existing existing) {
        QDir(root.driveC() + QStringLiteral("/PROG")).removeRecursively();
        if (existing == Existing::None)
            return;
        QDir().mkpath(root.driveC() + QStringLiteral("/PROG"));
        const QString file =
            existing == Existing::Link ? root.driveC() + QStringLiteral("/PROG/TARGET") : destination();
        testsupport::writeAll(file, "there\n");
        const char* stamp = existing == Existing::Newer ? "203001010000" : "201001010000";
        ASSERT_EQ(
            QProcess::execute(QStringLiteral("touch"), {QStringLiteral("-t"), QLatin1String(stamp), file}),
            0);
        if (existing == Existing::ReadOnly)
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
        if (existing == Existing::Link)
            ASSERT_EQ(::symlink("TARGET", QFile::encodeName(destination()).constData()), 0);
    }

    ProgramRun dryRun(const QString& dest = QStringLiteral("C:\\PROG")) {
        return run({QStringLiteral("--silent"), QStringLiteral("--dry-run"), QStringLiteral("--dest"), dest,
                    QStringLiteral("C:\\SETUP\\")});
    }
    ProgramRun realRun(const QString& dest = QStringLiteral("C:\\PROG")) {
        return run(
            {QStringLiteral("--silent"), QStringLiteral("--dest"), dest, QStringLiteral("C:\\SETUP\\")});
    }
};

// What the dry run's line for the file says will happen, in the real run's words.
QString dryOutcome(const QString& out) {
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("copy ")) || line.startsWith(QLatin1String("expand ")))
            return QStringLiteral("copied");
        if (line.startsWith(QLatin1String("append ")))
            return QStringLiteral("appended");
        if (line.startsWith(QLatin1String("keep ")))
            return line.section(QStringLiteral(": "), 1);
        if (line.startsWith(QLatin1String("stop at ")))
            return QStringLiteral("failed");
    }
    return QStringLiteral("(no line for the file)");
}

// The real run's word for the file: the end of its "SOURCE -> DESTINATION, N bytes, ..." line.
QString realOutcome(const QString& err) {
    for (const QString& line : err.split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("A.TXT -> ")))
            return line.section(QStringLiteral(", "), 2);
    return QStringLiteral("(no line for the file)");
}

TEST_F(DryRunProgramTest, EachModeAndDestinationStateIsListedAsTheRealRunHandlesIt) {
    QDir().mkpath(root.driveC() + QStringLiteral("/SETUP"));
    testsupport::writeAll(root.driveC() + QStringLiteral("/SETUP/A.TXT"), "source\n");
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("touch"), {QStringLiteral("-t"), QStringLiteral("202001010000"),
                                                    root.driveC() + QStringLiteral("/SETUP/A.TXT")}),
        0);
    const ModeCase cases[] = {
        {0, Existing::None, "copied"},         {0, Existing::Older, "copied"},
        {0, Existing::Newer, "kept newer"},    {0, Existing::ReadOnly, "failed"},
        {1, Existing::Newer, "copied"},        {1, Existing::ReadOnly, "failed"},
        {1, Existing::Link, "copied"},         {2, Existing::None, "copied"},
        {2, Existing::Older, "kept existing"}, {3, Existing::Older, "copied"},
        {3, Existing::Newer, "kept newer"},    {4, Existing::Older, "copied"},
        {4, Existing::Newer, "kept newer"},    {5, Existing::None, "failed"},
        {5, Existing::Older, "appended"},      {5, Existing::ReadOnly, "failed"},
        {5, Existing::Link, "failed"},
    };
    for (const ModeCase& c : cases) {
        writeSetup(QStringLiteral("[FileCopy]\r\n1=(7,[R]\\A.TXT,[T],A,%1,,)\r\n").arg(c.mode).toUtf8());
        const std::string name =
            "mode " + std::to_string(c.mode) + ", existing " + std::to_string(int(c.existing));
        prepare(c.existing);
        const ProgramRun dry = dryRun();
        prepare(c.existing);
        const ProgramRun real = realRun();
        EXPECT_EQ(realOutcome(real.err), QLatin1String(c.outcome)) << name << "\n" << real.err.toStdString();
        EXPECT_EQ(dryOutcome(dry.out), realOutcome(real.err)) << name << "\n" << dry.out.toStdString();
        EXPECT_EQ(dry.exitCode, real.exitCode) << name;
    }
}

// An append onto the file an earlier entry copies is no refusal: the dry run counts what it
// would have written as there.
TEST_F(DryRunProgramTest, AnAppendAfterTheCopyThatMakesItsFileGoesThrough) {
    writeSetup("[FileCopy]\r\n1=(7,[R]\\A.TXT,[T],A,1,,)\r\n2=(7,[R]\\A.TXT,[T],A again,5,,)\r\n");
    testsupport::writeAll(root.driveC() + QStringLiteral("/SETUP/A.TXT"), "source\n");
    const ProgramRun dry = dryRun();
    EXPECT_EQ(dry.exitCode, 0) << dry.out.toStdString() << dry.err.toStdString();
    EXPECT_TRUE(dry.out.contains(QStringLiteral("\nappend C:\\SETUP\\A.TXT -> C:\\PROG\\A.TXT, 7 bytes\n")))
        << dry.out.toStdString();
    const ProgramRun real = realRun();
    EXPECT_EQ(real.exitCode, 0) << real.err.toStdString();
    EXPECT_EQ(testsupport::readAll(destination()), QByteArray("source\nsource\n"));
}

// A destination the real run refuses before its first file (a drive the map does not know, a
// removable drive with nothing mounted) ends the dry run there too, with the same messages.
TEST_F(DryRunProgramTest, ADestinationTheRealRunRefusesEndsTheDryRun) {
    writeSetup("[FileCopy]\r\n1=(7,[R]\\A.TXT,[T],A,1,,)\r\n");
    testsupport::writeAll(root.driveC() + QStringLiteral("/SETUP/A.TXT"), "source\n");
    testsupport::writeAll(root.root() + QStringLiteral("/drives.ini"),
                          "[Drives]\nE=" + root.root().toUtf8() + "/no-disk,removable\n");
    for (const QString dest : {QStringLiteral("Q:\\X"), QStringLiteral("E:\\X")}) {
        const ProgramRun dry = dryRun(dest);
        const ProgramRun real = realRun(dest);
        EXPECT_EQ(real.exitCode, 1) << dest.toStdString();
        EXPECT_EQ(dry.exitCode, real.exitCode) << dest.toStdString() << "\n" << dry.out.toStdString();
        EXPECT_FALSE(dry.out.contains(QStringLiteral("make directory"))) << dry.out.toStdString();
        EXPECT_FALSE(dry.out.contains(QStringLiteral("copy "))) << dry.out.toStdString();
        const QString refused = QStringLiteral("Install Error: Unable to create or change directory");
        EXPECT_EQ(dry.err.count(refused), 1) << dry.err.toStdString();
        EXPECT_EQ(real.err.count(refused), 1) << real.err.toStdString();
    }
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Starting programs without a shell: where a name is looked for, and what reaches the program.
#include "platform/MimeDatabase.h"
#include "platform/ProgramStarter.h"
#include "platform/DriveMap.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Builds a temporary root with four folders that may hold programs: the Windows directory, the
// starter's own folder and two PATH folders. Tests put small shell scripts there, look them up or
// start them through HostProgramStarter, and read the ".args" file a script leaves to see exactly
// which arguments arrived.
class ProgramStarterTest : public ::testing::Test {
protected:
    // Runs after the members are initialised, so starter is constructed before these folders exist
    // and the tests fill them later.
    ProgramStarterTest() {
        for (const QString& folder : {windows(), own(), pathA(), pathB()})
            QDir().mkpath(folder);
    }
    QString windows() const { return root.driveC() + QStringLiteral("/WINDOWS"); }
    QString own() const { return root.root() + QStringLiteral("/own"); }
    QString pathA() const { return root.root() + QStringLiteral("/bin-a"); }
    QString pathB() const { return root.root() + QStringLiteral("/bin-b"); }

    // A script that writes its arguments, one a line, beside itself in "<name>.args".
    static QString addProgram(const QString& folder, const QString& name, int exitCode = 0) {
        const QString path = folder + QLatin1Char('/') + name;
        // The kernel passes the script's path as $0, so the output lands beside the script
        // wherever it was started from. Each argument gets its own line, which shows where one
        // ends and the next begins.
        testsupport::writeAll(
            path, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.args\"\n"
                                 "exit %1\n")
                      .arg(exitCode)
                      .toUtf8());
        // A plain written file is not executable, and findProgram() would pass over it.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    testsupport::TempDriveRoot root;
    platform::DriveMap drives{root.root()};
    // Uses drives, own() and the PATH folders, all of which depend on root, so root has to be
    // declared first. The list is separated by colons as in PATH, with bin-a ahead of bin-b.
    platform::HostProgramStarter starter{drives, own(), pathA() + QLatin1Char(':') + pathB()};
};

TEST(CommandLine, SplitsAtBlanksWithQuotesGrouping) {
    // A run of blanks separates once, and blanks at either end add nothing. Quotes group without
    // starting a new part, so x"y z" becomes "xy z", and an empty pair still yields an empty
    // argument.
    const struct {
        const char* line;
        QStringList parts;
    } cases[] = {
        {"prog", {"prog"}},
        {"  REGEDIT.EXE  /S  file.reg ", {"REGEDIT.EXE", "/S", "file.reg"}},
        {"prog \"two words\" x\"y z\"", {"prog", "two words", "xy z"}},
        {"prog \"\"", {"prog", ""}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::splitCommandLine(QString::fromLatin1(c.line)), c.parts) << c.line;
}

TEST(CommandLine, AProgramPathWithBlanksIsTheLongestPartThatNamesAProgram) {
    // The second name is the first plus " x", so one line can match both and show which is
    // preferred.
    const QStringList programs{QStringLiteral("C:\\MY APPS\\RUN"), QStringLiteral("C:\\MY APPS\\RUN x"),
                               QStringLiteral("C:\\A \"Q\" 100%\\MY PROG")};
    // Takes the place of the real program lookup, so the splitting is tested without files. The
    // comparison is exact.
    const auto exists = [&programs](const QString& name) { return programs.contains(name); };
    // For "C:\MY APPS\RUN x y" the whole line names nothing, but "C:\MY APPS\RUN x" does, so only
    // "y" is left as an argument. The rest of the line after the program is split by the usual
    // quote rules.
    const struct {
        const char* line;
        QStringList parts;
    } cases[] = {
        {"C:\\MY APPS\\RUN y", {"C:\\MY APPS\\RUN", "y"}},
        // The longest part wins, also over a shorter one that exists.
        {"C:\\MY APPS\\RUN x y", {"C:\\MY APPS\\RUN x", "y"}},
        {"  C:\\MY APPS\\RUN  \"two words\" z ", {"C:\\MY APPS\\RUN", "two words", "z"}},
        // Quotes and "%" in a folder's name are part of the path.
        {"C:\\A \"Q\" 100%\\MY PROG a%b", {"C:\\A \"Q\" 100%\\MY PROG", "a%b"}},
        // A quoted program, or none that exists: split at every blank as before.
        {"\"C:\\MY APPS\\RUN\" y", {"C:\\MY APPS\\RUN", "y"}},
        {"C:\\OTHER DIR\\RUN y", {"C:\\OTHER", "DIR\\RUN", "y"}},
        {"RUN", {"RUN"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::splitProgramLine(QString::fromLatin1(c.line), exists), c.parts) << c.line;
}

TEST_F(ProgramStarterTest, LooksInTheWindowsDirectoryThenItsOwnFolderThenPath) {
    // Programs are added from the last place searched to the first, so each new one must win over
    // those already there and none has to be removed.
    const QString inPathB = addProgram(pathB(), QStringLiteral("tool"));
    // Case is ignored and ".EXE" is optional on both sides: "TOOL.EXE" finds "tool" here, and
    // "tool" finds "Tool.exe" next.
    EXPECT_EQ(starter.findProgram(QStringLiteral("TOOL.EXE")), inPathB);
    const QString inPathA = addProgram(pathA(), QStringLiteral("Tool.exe"));
    EXPECT_EQ(starter.findProgram(QStringLiteral("tool")), inPathA);
    const QString inOwn = addProgram(own(), QStringLiteral("TOOL"));
    EXPECT_EQ(starter.findProgram(QStringLiteral("tool.exe")), inOwn);
    const QString inWindows = addProgram(windows(), QStringLiteral("tool.EXE"));
    EXPECT_EQ(starter.findProgram(QStringLiteral("Tool")), inWindows);

    // Only executable files count.
    testsupport::writeAll(windows() + QStringLiteral("/DATA.EXE"), "not a program");
    // DATA.EXE lies in the first folder searched under its exact name, so only the lack of execute
    // permission rules it out.
    EXPECT_FALSE(starter.findProgram(QStringLiteral("DATA.EXE")));
    EXPECT_FALSE(starter.findProgram(QStringLiteral("missing")));
    EXPECT_FALSE(starter.findProgram(QString()));
}

TEST_F(ProgramStarterTest, DosAndHostPathsNameTheFolder) {
    QDir().mkpath(root.driveC() + QStringLiteral("/Prog"));
    const QString program = addProgram(root.driveC() + QStringLiteral("/Prog"), QStringLiteral("setup"));
    // A second "setup" on the PATH: the lookups below must not fall back to it when the name
    // includes a folder.
    addProgram(pathA(), QStringLiteral("setup"));
    // The drive letter is mapped and the folder matched without regard to case, so PROG finds
    // "Prog" and SETUP.EXE finds "setup".
    EXPECT_EQ(starter.findProgram(QStringLiteral("C:\\PROG\\SETUP.EXE")), program);
    EXPECT_EQ(starter.findProgram(program), program);
    // The folder does not exist, and the copy in bin-a is not offered instead.
    EXPECT_FALSE(starter.findProgram(QStringLiteral("C:\\OTHER\\SETUP.EXE")));
}

TEST_F(ProgramStarterTest, RunsWithoutAShellAndCanBeWaitedFor) {
    // An exit code other than 0 shows that waitForExit() passes on the script's own result.
    const QString program = addProgram(pathA(), QStringLiteral("echoargs"), 3);
    const QString marker = root.root() + QStringLiteral("/injected");
    // Each of the three unquoted pieces would create the marker file if a shell read the line.
    platform::StartResult started =
        starter.start(QStringLiteral("ECHOARGS.EXE \"a b\" ;touch$IFS%1 `touch %1` $(touch %1)").arg(marker));
    ASSERT_TRUE(started.program);
    EXPECT_EQ(started.program->waitForExit(10000), 3);
    EXPECT_FALSE(started.program->isRunning());
    // Only blanks and double quotes have meaning in the line. The semicolon, $IFS, backquotes and
    // $( ) arrive as plain characters, and the blank inside the last two pieces splits each into
    // two arguments.
    EXPECT_EQ(testsupport::readAll(program + QStringLiteral(".args")),
              QStringLiteral("a b\n;touch$IFS%1\n`touch\n%1`\n$(touch\n%1)\n").arg(marker).toUtf8());
    EXPECT_FALSE(QFile::exists(marker));

    // A name that is not found gives no program object, and error carries the reason as a number.
    const platform::StartResult missing = starter.start(QStringLiteral("NOSUCH.EXE /S"));
    EXPECT_FALSE(missing.program);
    EXPECT_EQ(missing.error, 2);
}

TEST_F(ProgramStarterTest, AProgramInAFolderWithBlanksStartsWithItsArguments) {
    const QString folder = root.driveC() + QStringLiteral("/MY APPS");
    QDir().mkpath(folder);
    const QString program = addProgram(folder, QStringLiteral("RUN"));
    // The path is not quoted. Split at the first blank it would be "C:\MY", which names no
    // program, so the longer part up to RUN has to be tried.
    platform::StartResult started = starter.start(QStringLiteral("C:\\MY APPS\\RUN x \"y z\""));
    ASSERT_TRUE(started.program);
    EXPECT_EQ(started.program->waitForExit(10000), 0);
    EXPECT_EQ(testsupport::readAll(program + QStringLiteral(".args")), QByteArray("x\ny z\n"));
}

// The MIME folder is handed to update-mime-database as one argument: a quote, a blank, "$" or a
// backquote in its path change nothing, and no shell reads them.
TEST_F(ProgramStarterTest, TheMimeRebuildGetsItsFolderAsOneArgument) {
    // A script of this name on the test's own PATH takes the place of the real tool and records
    // what it is given.
    const QString program = addProgram(pathB(), QStringLiteral("update-mime-database"));
    const QString marker = root.root() + QStringLiteral("/injected");
    // arg() fills in both %1 marks. The marker's own slashes make this several nested folders,
    // which mkpath() creates.
    const QString mime = root.root() + QStringLiteral("/data \"x\" $(touch %1) `touch %1`/mime").arg(marker);
    QDir().mkpath(mime + QStringLiteral("/packages"));
    EXPECT_TRUE(platform::rebuildMimeDatabase(starter, mime));
    // One single line of output means one single argument, with its blanks and quotes intact.
    EXPECT_EQ(testsupport::readAll(program + QStringLiteral(".args")), (mime + QLatin1Char('\n')).toUtf8());
    EXPECT_FALSE(QFile::exists(marker));
}

// A program left running must not hold the caller's output open: "install ... | tee log" would
// wait for it to end.
TEST_F(ProgramStarterTest, TheProgramGetsNoneOfTheCallersStandardStreams) {
    const QString program = pathA() + QStringLiteral("/streams");
    // $$ stays the process number of the main script even inside $( ), where standard output is a
    // pipe. So the links show the streams the program was started with, not those of the
    // substitution.
    testsupport::writeAll(program,
                          "#!/bin/sh\na=$(readlink /proc/$$/fd/0) b=$(readlink /proc/$$/fd/1)\n"
                          "c=$(readlink /proc/$$/fd/2)\nprintf '%s\\n' \"$a\" \"$b\" \"$c\" > \"$0.args\"\n");
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    platform::StartResult started = starter.start(QStringLiteral("streams"));
    ASSERT_TRUE(started.program);
    EXPECT_EQ(started.program->waitForExit(10000), 0);
    EXPECT_EQ(testsupport::readAll(program + QStringLiteral(".args")),
              QByteArray("/dev/null\n/dev/null\n/dev/null\n"));
}

TEST_F(ProgramStarterTest, AWaitEndsWhileTheProgramRuns) {
    const QString program = pathA() + QStringLiteral("/slow");
    // The sleep is long enough to outlast the zero wait below and short against the ten-second
    // one.
    testsupport::writeAll(program, "#!/bin/sh\nsleep 0.3\n");
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    platform::StartResult started = starter.start(QStringLiteral("slow"));
    ASSERT_TRUE(started.program);
    EXPECT_FALSE(started.program->waitForExit(0));
    // Running out of time only ends the wait; the program is neither stopped nor given up.
    EXPECT_TRUE(started.program->isRunning());
    // A later wait on the same object still collects the exit code.
    EXPECT_EQ(started.program->waitForExit(10000), 0);
}

} // namespace

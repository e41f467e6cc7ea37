// SPDX-License-Identifier: GPL-3.0-or-later
#include "runlog/RunLog.h"

#include "logformat/LogLine.h"
#include "support/RecordingTextEditor.h"
#include "support/ScriptedUiServices.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using settings::LogSettings;
using testsupport::readAll;
using testsupport::writeAll;

// Checks the way from the log settings to the log itself: appending a run, opening the log in an
// editor, showing its path and choosing another file. The settings hold a DOS directory and a file
// name, which the drive map turns into a host path under the temporary root. Expected file
// contents are built with logformat::FormatLogLine, so these tests judge where a line goes, not
// how it is written. Failures come back as optional values carrying the DOS path and a reason, and
// separate functions turn them into messages. The editor and the dialog are scripted objects that
// record the requests they get.
constexpr double T0 = 1618.38;
constexpr double D0 = 10.0;
const QDate Today(1995, 12, 20);

class RunLogTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    // Members are initialised in the order they are declared, so root has to stay above this line.
    platform::DriveMap drives{root.root()};

    // Only the place of the log changes; the column flags and everything else keep their defaults.
    LogSettings at(const QString& directory, const QString& fileName) const {
        LogSettings log;
        log.directory = directory;
        log.fileName = fileName;
        return log;
    }
};

TEST_F(RunLogTest, TheFirstAppendCreatesTheDefaultLogAndItsFolder) {
    const LogSettings log;
    // The folder must be missing at the start, or the test would not show that the append creates
    // it.
    ASSERT_FALSE(QFileInfo::exists(root.driveC() + QStringLiteral("/KALVORA")));
    EXPECT_FALSE(runlog::AppendRunToLog(log, T0, D0, Today, drives).has_value());
    EXPECT_EQ(readAll(root.driveC() + QStringLiteral("/KALVORA/RUNLOG.TXT")),
              logformat::FormatLogLine(log, T0, D0, Today));
}

TEST_F(RunLogTest, TwoAppendsAddTwoLinesAfterTheEarlierOnes) {
    const LogSettings log;
    const QString hostLog = root.driveC() + QStringLiteral("/KALVORA/RUNLOG.TXT");
    QDir().mkpath(QFileInfo(hostLog).path());
    // The old text ends in CR LF, so the new line follows directly and the expected content is a
    // plain concatenation.
    const QByteArray earlier("19-Dec-95\t30:00\t \r\nnotes typed by hand\r\n");
    writeAll(hostLog, earlier);
    EXPECT_FALSE(runlog::AppendRunToLog(log, T0, D0, Today, drives).has_value());
    // Another time, distance and date than the first run, so that lines in the wrong order would
    // not compare equal.
    EXPECT_FALSE(runlog::AppendRunToLog(log, 3600, 12.5, Today.addDays(1), drives).has_value());
    EXPECT_EQ(readAll(hostLog), earlier + logformat::FormatLogLine(log, T0, D0, Today) +
                                    logformat::FormatLogLine(log, 3600, 12.5, Today.addDays(1)));
}

TEST_F(RunLogTest, AnExistingFolderIsFoundWhateverItsCase) {
    // DOS names ignore case while the host's file system may not. The settings say KALVORA, and
    // the append has to use the existing kalvora folder; a second folder beside it would split the
    // log in two.
    QDir().mkpath(root.driveC() + QStringLiteral("/kalvora"));
    EXPECT_FALSE(runlog::AppendRunToLog(LogSettings(), T0, D0, Today, drives).has_value());
    EXPECT_TRUE(QFileInfo::exists(root.driveC() + QStringLiteral("/kalvora/RUNLOG.TXT")));
    EXPECT_FALSE(QFileInfo::exists(root.driveC() + QStringLiteral("/KALVORA")));
}

TEST_F(RunLogTest, AFailedAppendNamesTheLogAndTheReason) {
    // With a plain file in the place of BLOCKED, the LOGS folder below it cannot be created.
    writeAll(root.driveC() + QStringLiteral("/BLOCKED"), "a file where a folder should be");
    const LogSettings log = at(QStringLiteral("C:\\BLOCKED\\LOGS"), QStringLiteral("RUNLOG.TXT"));
    const std::optional<runlog::LogFailure> failure = runlog::AppendRunToLog(log, T0, D0, Today, drives);
    ASSERT_TRUE(failure.has_value());
    // The failure names the log by its DOS path, the form the settings use, not by the host path
    // that was tried.
    EXPECT_EQ(failure->dosPath, QStringLiteral("C:\\BLOCKED\\LOGS\\RUNLOG.TXT"));
    EXPECT_FALSE(failure->reason.isEmpty());

    const platform::Message message = runlog::AppendFailureMessage(*failure);
    EXPECT_EQ(message.title, QStringLiteral("Update Log File"));
    EXPECT_TRUE(message.text.contains(failure->dosPath));
    EXPECT_TRUE(message.text.contains(failure->reason));
    EXPECT_EQ(message.icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(message.buttons, platform::MessageButtons::Ok);
}

TEST_F(RunLogTest, AnUnmappedDriveFails) {
    // Nothing maps Q: here, so there is no host path to try, but the failure still carries the
    // full DOS path for the message.
    const LogSettings log = at(QStringLiteral("Q:\\RUNS"), QStringLiteral("RUNLOG.TXT"));
    const auto failure = runlog::AppendRunToLog(log, T0, D0, Today, drives);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->dosPath, QStringLiteral("Q:\\RUNS\\RUNLOG.TXT"));
}

TEST_F(RunLogTest, TheEditorGetsTheWholePathAsOneArgumentAndTheOldCommandLine) {
    struct Row {
        const char* directory;
        const char* fileName;
        const char* hostTail;
        const char* description;
    };
    // The host path goes to the editor as one piece, so blanks in it need no quotes, and the
    // description shows the path unquoted too. A directory and a name are joined with a backslash
    // even after a root, so "C:\\" gives two in the description, while the host path has a single
    // slash.
    const Row rows[] = {
        {"C:\\KALVORA", "RUNLOG.TXT", "/c/KALVORA/RUNLOG.TXT", "notepad.exe C:\\KALVORA\\RUNLOG.TXT"},
        {"C:\\MY RUNS", "RUN LOG 1995.TXT", "/c/MY RUNS/RUN LOG 1995.TXT",
         "notepad.exe C:\\MY RUNS\\RUN LOG 1995.TXT"},
        {"C:\\", "RUNLOG.TXT", "/c/RUNLOG.TXT", "notepad.exe C:\\\\RUNLOG.TXT"},
    };
    for (const Row& row : rows) {
        // The test writes no log file, so a request has to reach the editor without the file being
        // there.
        const LogSettings log = at(QString::fromLatin1(row.directory), QString::fromLatin1(row.fileName));
        // A new recorder for each row keeps the count of requests at one.
        platform::RecordingTextEditor editor;
        EXPECT_FALSE(
            runlog::OpenLogInEditor(log, drives, editor, platform::EditorWindow::Minimized).has_value());
        ASSERT_EQ(editor.requests().size(), 1) << row.directory;
        const platform::EditorRequest& request = editor.requests().front();
        EXPECT_EQ(request.hostPath, root.root() + QString::fromLatin1(row.hostTail)) << row.directory;
        EXPECT_EQ(request.description, QString::fromLatin1(row.description)) << row.directory;
        EXPECT_EQ(request.window, platform::EditorWindow::Minimized);
    }
}

TEST_F(RunLogTest, AnEditorThatCannotStartIsReportedWithThePath) {
    platform::RecordingTextEditor editor;
    editor.setFailure(QStringLiteral("The editor \"gedit\" could not be started."));
    const auto failure =
        runlog::OpenLogInEditor(LogSettings(), drives, editor, platform::EditorWindow::Normal);
    ASSERT_TRUE(failure.has_value());
    // The caller supplies the title, and the text has to hold both the DOS path and the editor's
    // own reason.
    const platform::Message message = runlog::EditorFailureMessage(runlog::ViewLogTitle, *failure);
    EXPECT_EQ(message.title, QStringLiteral("View Running Log"));
    EXPECT_TRUE(message.text.contains(QStringLiteral("C:\\KALVORA\\RUNLOG.TXT")));
    EXPECT_TRUE(message.text.contains(QStringLiteral("gedit")));
}

TEST_F(RunLogTest, ThePathShownIsItsLast43Characters) {
    struct Row {
        const char* directory;
        const char* fileName;
        int length; // of the full path
        const char* shown;
    };
    // A longer path loses characters from its front, with no mark for the cut. At 50 characters
    // the first 7, "C:\\RUNN", go and the text starts with "ING". The rows of 43 and 44 characters
    // sit on either side of the limit: the first is shown whole, the second loses only its "C".
    const Row rows[] = {
        {"C:\\KALVORA", "RUNLOG.TXT", 21, "C:\\KALVORA\\RUNLOG.TXT"},
        {"C:\\RUNNING\\LOGBOOKS\\MARATHON\\TRAINING", "RUNLOG95.TXT", 50,
         "ING\\LOGBOOKS\\MARATHON\\TRAINING\\RUNLOG95.TXT"},
        {"C:\\RUNNING\\LOGBOOKS\\MARATHON\\1995", "RUNS1.TXT", 43,
         "C:\\RUNNING\\LOGBOOKS\\MARATHON\\1995\\RUNS1.TXT"},
        {"C:\\RUNNING\\LOGBOOKS\\MARATHON\\1995", "RUNS12.TXT", 44,
         ":\\RUNNING\\LOGBOOKS\\MARATHON\\1995\\RUNS12.TXT"},
        {"C:\\", "RUNLOG.TXT", 14, "C:\\\\RUNLOG.TXT"},
    };
    for (const Row& row : rows) {
        const LogSettings log = at(QString::fromLatin1(row.directory), QString::fromLatin1(row.fileName));
        // Guards the table itself: a miscounted path would no longer test the limit it was chosen
        // for.
        ASSERT_EQ(log.fullPath().size(), row.length) << row.directory;
        EXPECT_EQ(runlog::LogPathForDisplay(log), QString::fromLatin1(row.shown)) << row.directory;
    }
}

TEST_F(RunLogTest, TheDialogStartsAtTheLogWithTheFilterAndTitle) {
    platform::ScriptedUiServices ui;
    LogSettings log = at(QStringLiteral("C:\\RUNS"), QStringLiteral("MY.LOG"));
    // No answer is queued, so the choice has to come back as not made; the request is recorded all
    // the same.
    EXPECT_FALSE(runlog::ChooseLogFile(log, ui, nullptr));
    ASSERT_EQ(ui.saveRequests().size(), 1);
    const platform::SaveFileRequest& request = ui.saveRequests().front();
    EXPECT_EQ(request.title, QStringLiteral("Update Running Log File"));
    // Descriptions and patterns alternate between the bars. The runs of blanks in the descriptions
    // are part of the request and have to be passed on unchanged.
    EXPECT_EQ(request.filter, QStringLiteral("Text Files    (*.txt)|*.txt|Log Files    (*.log)|*.log|"
                                             "Data Files  (*.dat)|*.dat|All Files   (*.*)|*.*"));
    EXPECT_EQ(request.initialDirectory, QStringLiteral("C:\\RUNS"));
    EXPECT_EQ(request.initialName, QStringLiteral("MY.LOG"));
}

TEST_F(RunLogTest, TheChosenFileBecomesTheLogAndACancelKeepsIt) {
    struct Row {
        const char* what;
        std::optional<platform::SaveFileAnswer> answer;
        bool changed;
        const char* path;
    };
    // An answer without a file name counts as a cancel, and its directory must not be taken over
    // either: C:\DATA is ignored and the log stays at C:\KALVORA\RUNLOG.TXT. A root answered as
    // "D:\\" keeps its backslash and gets the joining one as well, hence the two in the last path.
    const Row rows[] = {
        {"cancelled", std::nullopt, false, "C:\\KALVORA\\RUNLOG.TXT"},
        {"no name", platform::SaveFileAnswer{QString(), QStringLiteral("C:\\DATA")}, false,
         "C:\\KALVORA\\RUNLOG.TXT"},
        {"chosen", platform::SaveFileAnswer{QStringLiteral("TRAINING.LOG"), QStringLiteral("C:\\DATA\\RUNS")},
         true, "C:\\DATA\\RUNS\\TRAINING.LOG"},
        {"at a root", platform::SaveFileAnswer{QStringLiteral("RUNLOG.TXT"), QStringLiteral("D:\\")}, true,
         "D:\\\\RUNLOG.TXT"},
    };
    for (const Row& row : rows) {
        platform::ScriptedUiServices ui;
        ui.queueSaveFile(row.answer);
        // Starts from the defaults in each row, so a path taken over from an earlier row cannot
        // hide a wrong result.
        LogSettings log;
        EXPECT_EQ(runlog::ChooseLogFile(log, ui, nullptr), row.changed) << row.what;
        EXPECT_EQ(log.fullPath(), QString::fromLatin1(row.path)) << row.what;
        // Choosing a file changes only where the log is; the ticked columns have to survive it.
        EXPECT_EQ(log.flags, LogSettings().flags) << row.what;
    }
}

} // namespace

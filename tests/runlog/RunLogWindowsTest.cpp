// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainFormFixture.h"

#include "platform/widgets/HelpKeyFilter.h"
#include "platform/widgets/Twips.h"
#include "logformat/LogLine.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

using testsupport::readAll;
using testsupport::writeAll;

// The line of the start-up run (26:58.38 over 10 km) on the fixture's day, every column on.
const QByteArray ReferenceLine =
    "20-Dec-95\t26:58\t 10.00 km\t(2:41.8 /km)\t( 22.24 kph)\t  6.21 mi\t(4:20 /mi)\t"
    "( 13.82 mph)\tEdit this line and add your own comments here!\r\n";

// The order matters: index i stands for the same column here, in the captions and expected states
// of the tests below, and in the nine flags of the log settings.
const char* const BoxNames[] = {"WrtDateCheck",   "wrtTimeCheck",    "wrtDistKmCheck",
                                "wrtPaceKmCheck", "wrtSpeedKmCheck", "wrtDistMiCheck",
                                "wrtPaceMiCheck", "wrtSpeedMiCheck", "wrtCommentCheck"};

// Tests store an ini first if they need one, then call start(), then calculate, since two of the
// three log menus stay disabled until a calculation. Log windows are driven through whileOpen,
// which runs the given steps on the open window and returns whether it was still open after them.
class RunLogWindowsTest : public testsupport::MainFormFixture {
protected:
    // The log's place on the host when the ini names no other; the program shows the same file as
    // C:\KALVORA\RUNLOG.TXT.
    QString hostLog() const { return root.driveC() + QStringLiteral("/KALVORA/RUNLOG.TXT"); }

    // Replaces the whole ini, so it has to run before start() for the program to read the values.
    // Keys left out take their defaults.
    void writeIni(const QByteArray& logSection) {
        QDir().mkpath(QFileInfo(iniPath).path());
        writeAll(iniPath, "[Log File Information]\r\n" + logSection);
    }

    // A failed ASSERT_TRUE leaves only this helper; the calling test would go on.
    void calculateOnce() {
        click("Calculate");
        ASSERT_TRUE(state->hasCalculated());
    }

    QDialog* window(const char* name) const { return find<QDialog>(name); }
};

TEST_F(RunLogWindowsTest, TheLogMenusWaitForTheFirstCalculation) {
    start();
    EXPECT_FALSE(action("MnuLogInfo")->isEnabled());
    EXPECT_FALSE(action("mnuUpdateLog")->isEnabled());
    // Viewing needs no run to write, so this menu is usable at once.
    EXPECT_TRUE(action("MnuViewLog")->isEnabled());
    calculateOnce();
    EXPECT_TRUE(action("MnuLogInfo")->isEnabled());
    EXPECT_TRUE(action("mnuUpdateLog")->isEnabled());
}

TEST_F(RunLogWindowsTest, TheColumnWindowExistsHiddenFromStartUpWithItsBoxes) {
    start();
    QDialog* choice = window("logChoiceFrm");
    ASSERT_NE(choice, nullptr);
    EXPECT_FALSE(choice->isVisible());
    EXPECT_EQ(choice->windowTitle(), QStringLiteral("Information Written to Run Log"));
    EXPECT_EQ(platform::helpContextOf(choice), 4040);
    // Twips are 1/1440 inch: on a 96 dpi screen 15 of them make a pixel, so a height of 3720 is
    // 248 pixels there.
    EXPECT_EQ(choice->size(), QSize(platform::twips(choice, 3588), platform::twips(choice, 3720)));
    // A window that cannot be resized has equal minimum and maximum sizes, which is what the
    // update window is checked for further down.
    EXPECT_NE(choice->minimumSize(), choice->maximumSize()) << "the border is sizable";
    EXPECT_FALSE(choice->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    const char* const captions[] = {"Write Date To File",
                                    "Write Time to File",
                                    "Write Distance in km to File",
                                    "Write Pace in  min/km to File",
                                    "Write Speed in  km/hour to File",
                                    "Write Distance in miles to File",
                                    "Write Pace in mins/mile to File",
                                    "Write Speed in miles/hour to File",
                                    "Write Comment String to File"};
    // Starts below zero so that a first box at y = 0 still passes the strict comparison.
    int lastTop = -1;
    for (int i = 0; i < 9; ++i) {
        auto* box = find<QCheckBox>(BoxNames[i], choice);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromLatin1(captions[i])) << BoxNames[i];
        EXPECT_EQ(box->accessibleName(), box->text()) << BoxNames[i];
        EXPECT_EQ(box->checkState(), Qt::Checked) << BoxNames[i];
        EXPECT_GT(box->y(), lastTop) << "top to bottom: " << BoxNames[i];
        // A box narrower than its size hint would cut off its caption.
        EXPECT_GE(box->width(), box->sizeHint().width()) << "caption fits: " << BoxNames[i];
        lastTop = box->y();
    }
    EXPECT_EQ(find<QPushButton>("Command1", choice)->text(), QStringLiteral("Save Settings"));
    EXPECT_EQ(find<QPushButton>("Command2", choice)->text(), QStringLiteral("Quit"));
}

TEST_F(RunLogWindowsTest, TheBoxesShowTheStoredFlags) {
    // Covers the kinds of stored value: 0 clears a box, 2 greys it, and -1, which is none of the
    // three states, shows as cleared. The five columns without a key, indexes 3 to 7, come up
    // ticked. The blank after "=" does not disturb the reading.
    writeIni("Date Printed in Log= 0\r\nTime Printed in Log= 2\r\nDistance Printed in KM=-1\r\n"
             "Comment Printed= 0\r\n");
    start();
    QDialog* choice = window("logChoiceFrm");
    const Qt::CheckState expected[] = {Qt::Unchecked, Qt::PartiallyChecked, Qt::Unchecked,
                                       Qt::Checked,   Qt::Checked,          Qt::Checked,
                                       Qt::Checked,   Qt::Checked,          Qt::Unchecked};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(find<QCheckBox>(BoxNames[i], choice)->checkState(), expected[i]) << BoxNames[i];
}

TEST_F(RunLogWindowsTest, SaveSettingsStoresTheBoxesAndTheNextLineFollowsThem) {
    start();
    calculateOnce();
    // All nine boxes start ticked, so one click clears each of the six named; time, km distance
    // and mile distance stay on. The false result shows that Save Settings closes the window
    // itself.
    EXPECT_FALSE(whileOpen("MnuLogInfo", "logChoiceFrm", [&](QDialog& choice) {
        for (const char* name : {"WrtDateCheck", "wrtPaceKmCheck", "wrtSpeedKmCheck", "wrtPaceMiCheck",
                                 "wrtSpeedMiCheck", "wrtCommentCheck"})
            click(name, &choice);
        click("Command1", &choice);
    }));
    // The local variable hides the method of the same name even in its own initializer, hence
    // this->.
    const QByteArray ini = this->ini();
    // Values are written with a blank after "=", and the searched text has to include it.
    EXPECT_TRUE(ini.contains("Date Printed in Log= 0")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("Time Printed in Log= 1")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("Comment Printed= 0")) << ini.toStdString();
    // The ones at indexes 1, 2 and 5 are time, km distance and mile distance. The extra
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(state->logSettings().flags, (std::array<int, 9>{0, 1, 1, 0, 0, 1, 0, 0, 0}));

    whileOpen("mnuUpdateLog", "logUpdateFrm", [&](QDialog& update) { click("Command2", &update); });
    // A column that is off drops out together with its tab. The comment comes last and leaves a
    // single blank in its place, so the line ends in tab, blank, CR LF.
    EXPECT_EQ(readAll(hostLog()), QByteArray("26:58\t 10.00 km\t  6.21 mi\t \r\n"));
}

TEST_F(RunLogWindowsTest, QuitKeepsTheClicksUnsavedUntilTheNextShowing) {
    start();
    calculateOnce();
    const QByteArray before = ini();
    whileOpen("MnuLogInfo", "logChoiceFrm", [&](QDialog& choice) {
        click("wrtTimeCheck", &choice);
        click("Command2", &choice);
    });
    EXPECT_EQ(ini(), before);
    // No ini was stored before the start, so the flags must still equal those of a
    // default-constructed LogSettings.
    EXPECT_EQ(state->logSettings().flags, settings::LogSettings().flags);
    whileOpen("MnuLogInfo", "logChoiceFrm", [&](QDialog& choice) {
        // Showing the window again does not refill the boxes from the flags: the click survives
        // Quit although neither the ini nor the flags took it over.
        EXPECT_EQ(find<QCheckBox>("wrtTimeCheck", &choice)->checkState(), Qt::Unchecked);
        click("Command2", &choice);
    });
}

// A stored 2 is what greys the box; the clicks then take it from grey to ticked and from ticked to
// cleared.
TEST_F(RunLogWindowsTest, AGreyedBoxBecomesTickedWhenClicked) {
    writeIni("Time Printed in Log= 2\r\n");
    start();
    calculateOnce();
    whileOpen("MnuLogInfo", "logChoiceFrm", [&](QDialog& choice) {
        auto* box = find<QCheckBox>("wrtTimeCheck", &choice);
        click("wrtTimeCheck", &choice);
        EXPECT_EQ(box->checkState(), Qt::Checked);
        click("wrtTimeCheck", &choice);
        EXPECT_EQ(box->checkState(), Qt::Unchecked) << "never greyed again by clicks";
        click("Command2", &choice);
    });
}

TEST_F(RunLogWindowsTest, TheUpdateWindowShowsTheLogInYellow) {
    start();
    calculateOnce();
    whileOpen("mnuUpdateLog", "logUpdateFrm", [&](QDialog& update) {
        EXPECT_EQ(update.windowTitle(), QStringLiteral("Update Log File"));
        EXPECT_EQ(platform::helpContextOf(&update), 5020);
        EXPECT_EQ(update.size(), QSize(platform::twips(&update, 5376), platform::twips(&update, 1500)));
        EXPECT_EQ(update.minimumSize(), update.maximumSize()) << "fixed border";
        EXPECT_EQ(find<QLabel>("Label1", &update)->text(), QStringLiteral("Present Log File:"));
        auto* logStr = find<QLineEdit>("LogStr", &update);
        EXPECT_EQ(logStr->text(), QStringLiteral("C:\\KALVORA\\RUNLOG.TXT"));
        EXPECT_EQ(logStr->palette().color(QPalette::Base), QColor(255, 255, 0));
        EXPECT_EQ(find<QLabel>("Label1", &update)->buddy(), logStr);
        EXPECT_EQ(find<QPushButton>("Command2", &update)->text(), QStringLiteral("Save Run to File"));
        EXPECT_EQ(find<QPushButton>("Command1", &update)->text(), QStringLiteral("Change Log File"));
        EXPECT_EQ(find<QPushButton>("Command3", &update)->text(), QStringLiteral("Quit"));
        for (QPushButton* button : update.findChildren<QPushButton*>())
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        click("Command3", &update);
    });
    // Quit must neither create the log nor start the editor.
    EXPECT_FALSE(QFileInfo::exists(hostLog()));
    EXPECT_TRUE(textEditor.requests().isEmpty());
}

TEST_F(RunLogWindowsTest, SaveRunAppendsTheLineOpensTheEditorAndSavesTheGeneralSettings) {
    start();
    setText("TimeRun", QStringLiteral("26:58.38"));
    calculateOnce();
    writeAll(iniPath, ""); // shows what the save writes
    EXPECT_FALSE(whileOpen("mnuUpdateLog", "logUpdateFrm", [&](QDialog& update) {
        click("Command2", &update);
    })) << "the window hides itself";
    // The figures follow from 1618.38 seconds: over 10 km that is 161.838 s or 2:41.8 per km, and
    // 36000 / 1618.38 gives 22.24 kph. Over 6.21 miles it is about 260 s, or 4:20 per mile. The
    // time column itself drops the hundredths.
    EXPECT_EQ(readAll(hostLog()), ReferenceLine);
    // Fatal on purpose, because front() on an empty list is undefined.
    ASSERT_EQ(textEditor.requests().size(), 1);
    const platform::EditorRequest& request = textEditor.requests().front();
    EXPECT_EQ(request.hostPath, hostLog());
    // The editor gets the host path to open, while the description carries the DOS path the user
    // knows.
    EXPECT_EQ(request.description, QStringLiteral("notepad.exe C:\\KALVORA\\RUNLOG.TXT"));
    // After a save the editor starts minimized; the view menu asks for a normal window instead.
    EXPECT_EQ(request.window, platform::EditorWindow::Minimized);
    EXPECT_TRUE(ini().contains("26:58.38")) << ini().toStdString();
    EXPECT_TRUE(ui.messages().isEmpty());

    // A second run goes below the first.
    whileOpen("mnuUpdateLog", "logUpdateFrm", [&](QDialog& update) { click("Command2", &update); });
    EXPECT_EQ(readAll(hostLog()), ReferenceLine + ReferenceLine);
    EXPECT_EQ(textEditor.requests().size(), 2);
}

TEST_F(RunLogWindowsTest, ALongPathShowsItsLast43Characters) {
    writeIni("Run Log Directory=C:\\RUNNING\\LOGBOOKS\\MARATHON\\TRAINING\r\nRun Log File=RUNLOG95.TXT\r\n");
    start();
    calculateOnce();
    whileOpen("mnuUpdateLog", "logUpdateFrm", [&](QDialog& update) {
        // The full path has 50 characters, so the first 7, "C:\RUNN", are cut and 43 remain. Only
        // the display is shortened.
        EXPECT_EQ(text("LogStr", &update), QStringLiteral("ING\\LOGBOOKS\\MARATHON\\TRAINING\\RUNLOG95.TXT"));
        click("Command2", &update);
    });
    // The file itself goes to the full path.
    EXPECT_EQ(readAll(root.driveC() + QStringLiteral("/RUNNING/LOGBOOKS/MARATHON/TRAINING/RUNLOG95.TXT")),
              ReferenceLine);
}

TEST_F(RunLogWindowsTest, CancellingChangeLogFileKeepsTheLocationAndStillWritesIt) {
    start();
    calculateOnce();
    // Makes sure the section is absent beforehand, so that finding it at the end proves the Change
    // Log File click wrote it.
    ASSERT_FALSE(ini().contains("Log File Information"));
    // An empty answer stands for Cancel. It must be queued before the click that opens the file
    // dialog.
    ui.queueSaveFile(std::nullopt);
    whileOpen("mnuUpdateLog", "logUpdateFrm", [&](QDialog& update) {
        click("Command1", &update);
        EXPECT_TRUE(update.isVisible());
        EXPECT_EQ(text("LogStr", &update), QStringLiteral("C:\\KALVORA\\RUNLOG.TXT"));
        click("Command3", &update);
    });
    ASSERT_EQ(ui.saveRequests().size(), 1);
    EXPECT_EQ(ui.saveRequests().front().title, QStringLiteral("Update Running Log File"));
    // The dialog starts from the present location, split into folder and name.
    EXPECT_EQ(ui.saveRequests().front().initialDirectory, QStringLiteral("C:\\KALVORA"));
    EXPECT_EQ(ui.saveRequests().front().initialName, QStringLiteral("RUNLOG.TXT"));
    const QByteArray ini = this->ini();
    EXPECT_TRUE(ini.contains("Run Log Directory=C:\\KALVORA")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("Run Log File=RUNLOG.TXT")) << ini.toStdString();
    // The column flags are written along with the location, here with their default of 1.
    EXPECT_TRUE(ini.contains("Comment Printed= 1")) << ini.toStdString();
}

TEST_F(RunLogWindowsTest, AChosenFileIsShownSavedAndUsed) {
    start();
    calculateOnce();
    // The name comes first and the folder second; both are strings, so the compiler would not
    // notice a swap.
    ui.queueSaveFile(platform::SaveFileAnswer{QStringLiteral("TRAINING.LOG"), QStringLiteral("C:\\DATA")});
    whileOpen("mnuUpdateLog", "logUpdateFrm", [&](QDialog& update) {
        click("Command1", &update);
        EXPECT_EQ(text("LogStr", &update), QStringLiteral("C:\\DATA\\TRAINING.LOG"));
        click("Command2", &update);
    });
    EXPECT_TRUE(ini().contains("Run Log Directory=C:\\DATA")) << ini().toStdString();
    EXPECT_TRUE(ini().contains("Run Log File=TRAINING.LOG")) << ini().toStdString();
    EXPECT_EQ(readAll(root.driveC() + QStringLiteral("/DATA/TRAINING.LOG")), ReferenceLine);
    EXPECT_FALSE(QFileInfo::exists(hostLog()));
}

TEST_F(RunLogWindowsTest, AFailedAppendIsReportedAndChangesNothing) {
    // A plain file used as a folder makes the append fail with "Not a directory", whatever rights
    // the tests run with.
    writeAll(root.driveC() + QStringLiteral("/BLOCKED"), "a file where the log folder should be");
    // With no file name stored, the default RUNLOG.TXT is used, as the message text below shows.
    writeIni("Run Log Directory=C:\\BLOCKED\\LOGS\r\n");
    start();
    calculateOnce();
    const QByteArray before = ini();
    EXPECT_TRUE(whileOpen("mnuUpdateLog", "logUpdateFrm", [&](QDialog& update) {
        click("Command2", &update);
    })) << "the window stays open for another file";
    ASSERT_EQ(ui.messages().size(), 1);
    const platform::Message& message = ui.messages().front();
    EXPECT_EQ(message.title, QStringLiteral("Update Log File"));
    EXPECT_TRUE(message.text.contains(QStringLiteral("C:\\BLOCKED\\LOGS\\RUNLOG.TXT")))
        << message.text.toStdString();
    EXPECT_TRUE(message.text.contains(QStringLiteral("Not a directory"))) << message.text.toStdString();
    EXPECT_EQ(message.icon, platform::MessageIcon::Exclamation);
    EXPECT_TRUE(textEditor.requests().isEmpty());
    // The general settings are saved only after a successful append, so the ini must be byte for
    // byte as it was.
    EXPECT_EQ(ini(), before);
    EXPECT_EQ(readAll(root.driveC() + QStringLiteral("/BLOCKED")),
              QByteArray("a file where the log folder should be"));
}

TEST_F(RunLogWindowsTest, AnEditorThatCannotStartIsReportedAfterTheAppend) {
    start();
    calculateOnce();
    textEditor.setFailure(QStringLiteral("No program is set up to open text files."));
    whileOpen("mnuUpdateLog", "logUpdateFrm", [&](QDialog& update) { click("Command2", &update); });
    // The line is written before the editor is started, so it stays in the log when the editor
    // fails.
    EXPECT_EQ(readAll(hostLog()), ReferenceLine);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().front().title, QStringLiteral("Update Log File"));
    EXPECT_TRUE(ui.messages().front().text.contains(QStringLiteral("No program")));
}

TEST_F(RunLogWindowsTest, ViewRunningLogOpensTheWholePathInANormalWindow) {
    writeIni("Run Log Directory=C:\\MY RUNS\\1995\r\nRun Log File=RUN LOG.TXT\r\n");
    start();
    // No calculation comes first: viewing works straight after the start.
    action("MnuViewLog")->trigger();
    ASSERT_EQ(textEditor.requests().size(), 1);
    const platform::EditorRequest& request = textEditor.requests().front();
    EXPECT_EQ(request.hostPath, root.driveC() + QStringLiteral("/MY RUNS/1995/RUN LOG.TXT"));
    // Blanks in folder and file names are passed on as they are, without quotes.
    EXPECT_EQ(request.description, QStringLiteral("notepad.exe C:\\MY RUNS\\1995\\RUN LOG.TXT"));
    EXPECT_EQ(request.window, platform::EditorWindow::Normal);
    EXPECT_TRUE(ui.messages().isEmpty());

    // Set only after the first opening succeeded without a message, so the single message below
    // belongs to the second one.
    textEditor.setFailure(QStringLiteral("The file does not exist."));
    action("MnuViewLog")->trigger();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().front().title, QStringLiteral("View Running Log"));
    EXPECT_TRUE(ui.messages().front().text.contains(QStringLiteral("C:\\MY RUNS\\1995\\RUN LOG.TXT")));
}

} // namespace

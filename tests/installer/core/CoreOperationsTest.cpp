// SPDX-License-Identifier: GPL-3.0-or-later
// The environment operations and texts of the installer core: string table and formatting,
// path display, source directories, temporary copies, the message pump.
#include "InstallerTestSupport.h"

#include "installer/core/FormatText.h"
#include "installer/core/MessagePump.h"
#include "installer/core/ShortenPath.h"
#include "installer/core/SilentInstallerUi.h"
#include "installer/core/SourceDirectory.h"
#include "installer/core/StringTable.h"
#include "installer/core/TemporaryCopies.h"
#include "platform/DriveMap.h"
#include "platform/LzService.h"
#include "support/SzddBytes.h"
#include "support/TempDriveRoot.h"
#include "support/TestScope.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <functional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace installer;

// Full comparisons pin down each escape, tab and "\n\r" pair of the texts. The "\n\r" order is
// part of the expected text, so a table that normalised line ends would fail here.
TEST(StringTable, TextsAreDecoded) {
    EXPECT_EQ(tableText(412),
              QStringLiteral(
                  "Path must include drive letter.\n\n\rC:\\direc\\tory\\\tOK.\n\n\rdirec\\tory\tWrong."));
    // The table hands back the raw pattern: "%s" is still in it, and filling it in is a separate
    // step, covered by the FormatText cases.
    EXPECT_EQ(tableText(608), QStringLiteral("Error in \"INSTALL.INF\".\n\n\rSection %s."));
    EXPECT_EQ(
        tableText(402),
        QStringLiteral(
            "Installation program already running.\n\rOnly one copy of the program is allowed to run."));
    EXPECT_EQ(tableText(406), QStringLiteral("Install Error"));
    EXPECT_EQ(tableText(648),
              QStringLiteral("Specify the target directory where files can be placed by the installation "
                             "program.\n\rIf the directory don't exist, it will be created."));
    EXPECT_EQ(tableText(713), QStringLiteral("Invalid data"));
    // The message number is not the code plus one constant: 737 - 50 is 687, while 768 - 88 is
    // 680. A change that derives one from the other by a single offset breaks one of these two
    // lines.
    EXPECT_EQ(tableText(737), QStringLiteral("Not supported"));   // code 50
    EXPECT_EQ(tableText(768), QStringLiteral("Net write fault")); // code 88
    EXPECT_EQ(tableText(513), QStringLiteral("Unknown"));
    EXPECT_EQ(tableText(913), QStringLiteral("B&rowse"));
    // The rights notice is the licence's.
    EXPECT_EQ(tableText(615),
              QStringLiteral("Ostrel 2.04\n\n\rInstallation for MS Windows 3.1\n\n\rFree software "
                             "under the GNU General Public License, version 3 or later; it comes "
                             "with no warranty."));
}

// Both ends of a range belong to it. 714 lies between two ranges on purpose: it is checked as
// unused below, so joining 701-713 and 715-769 into one range would contradict the test.
TEST(StringTable, NumberRangesAreComplete) {
    const std::pair<int, int> ranges[] = {{401, 429}, {501, 513}, {701, 713}, {715, 769}, {900, 913}};
    for (const auto& [first, last] : ranges) {
        for (int id = first; id <= last; ++id)
            EXPECT_FALSE(tableText(id).isEmpty()) << id;
    }
    // These stand apart from the runs above because their neighbours are partly unused: 801 and
    // 803 have texts, 802 and 804 do not. An unused number gives an empty string, also just
    // outside a range (400, 914) and far beyond the table (100000).
    for (int id : {801, 803, 805, 806, 807, 808, 809, 601, 614, 650})
        EXPECT_FALSE(tableText(id).isEmpty()) << id;
    // Numbers the table does not use.
    for (int id : {0, 400, 500, 616, 622, 700, 714, 802, 804, 914, 100000})
        EXPECT_TRUE(tableText(id).isEmpty()) << id;
}

// Arguments are strings even for numeric conversions such as %d and %ld, so the caller converts
// its numbers first.
struct FormatCase {
    const char* pattern;
    QStringList args;
    const char* result;
};

// Arguments are consumed from left to right. "%3d" pads "7" to width three, and "%%" gives one
// percent sign without taking an argument. The size letters in "%ld" and "%Fs" leave no trace. A
// conversion with no argument left becomes empty text, and a percent sign that starts no known
// conversion stays as written: in "100% sure" the space after it is not read as a flag.
TEST(FormatText, Conversions) {
    const FormatCase cases[] = {
        {"Unable to locate %s.", {"A:\\install.inf"}, "Unable to locate A:\\install.inf."},
        {"drive %c: needs %ld Kb", {"C", "12"}, "drive C: needs 12 Kb"},
        {"%3d%%", {"7"}, "  7%"},
        {"%Fs and %u", {"far", "3"}, "far and 3"},
        {"missing %s and %s", {"one"}, "missing one and "},
        {"100% sure", {}, "100% sure"},
        {"trailing %", {}, "trailing %"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(formatText(QString::fromUtf8(c.pattern), c.args), QString::fromUtf8(c.result)) << c.pattern;
    // formatMessage joins both halves: it takes the pattern by its table number and fills in the
    // arguments in order, "D" for the drive and then "3" for the Kb.
    EXPECT_EQ(
        formatMessage(621, {"D", "3"}),
        QStringLiteral("Insufficient disk space on D:\n\rInstallation requires 3 Kb additional space.\n\n\r"
                       "Continue with installation ?"));
}

// The path is rewritten in place, so a case has two outcomes: the text left in the variable and
// the returned bool. True does not mean that something was shortened, since an unchanged path can
// return it too.
struct ShortenCase {
    const char* path;
    int limit;
    const char* shown;
    bool result;
};

// Whole folders are dropped from the left, after the drive, until what remains is shorter than the
// limit. The ellipsis is not counted: the first path has 34 characters, and without "WINDOWS\" it
// has 26, which is below 28, though the shown text with "...\" has 30. A path with nothing to drop
// stays as it is and still returns true; one without a drive, or an empty one, returns false.
TEST(ShortenPathTest, Paths) {
    // 3 + 398 gives 401 characters. The path has the same shape as the NOBACKSLASH case, which
    // returns true, so the false expected for this one comes from its length alone.
    const QString long401 = QStringLiteral("C:\\") + QString(398, u'x');
    const ShortenCase cases[] = {
        {"C:\\WINDOWS\\SYSTEM\\DRIVERS\\FILE.DRV", 28, "C:\\...\\SYSTEM\\DRIVERS\\FILE.DRV", true},
        {"C:\\WINDOWS\\SYSTEM\\DRIVE.DRV", 28, "C:\\WINDOWS\\SYSTEM\\DRIVE.DRV", true}, // 27 characters
        {"C:\\WINDOWS\\SYSTEM\\DRIVER.DRV", 28, "C:\\...\\SYSTEM\\DRIVER.DRV", true},   // 28: not shorter
        {"C:\\A\\VERYLONGDIRECTORYNAME\\X", 10, "C:\\...\\X", true},
        {"C:\\NOBACKSLASHATTHEENDOFTHISPATH", 10, "C:\\NOBACKSLASHATTHEENDOFTHISPATH", true},
        {"RELATIVE\\PATH\\THAT\\IS\\LONG\\ENOUGH", 10, "RELATIVE\\PATH\\THAT\\IS\\LONG\\ENOUGH", false},
        {"", 10, "", false},
    };
    // The flag has to be set before the table runs: the return value also carries its state, and
    // with a cleared flag the cases that expect true would fail.
    ContinueFlag flag;
    flag.set();
    for (const ShortenCase& c : cases) {
        // A fresh copy for each case, because the call changes its argument.
        QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(ShortenPath(path, c.limit, flag), c.result) << c.path;
        EXPECT_EQ(path, QString::fromUtf8(c.shown)) << c.path;
    }
    QString tooLong = long401;
    EXPECT_FALSE(ShortenPath(tooLong, 28, flag));
    EXPECT_EQ(tooLong, long401);

    // After an abort it still shortens, but reports the cleared flag.
    flag.clear();
    QString path = QStringLiteral("C:\\WINDOWS\\SYSTEM\\DRIVERS\\FILE.DRV");
    EXPECT_FALSE(ShortenPath(path, 28, flag));
    EXPECT_EQ(path, QStringLiteral("C:\\...\\SYSTEM\\DRIVERS\\FILE.DRV"));
}

// The directory keeps its closing backslash or colon, so a file name can be appended to it
// directly.
struct SourceCase {
    const char* commandLine;
    const char* directory;
};

// The text after the last backslash counts as a program name, even if a folder was meant:
// "B:\DISK1" gives "B:\". With no backslash the cut falls after the colon, so "B:SETUP" gives
// "B:", and with neither the text comes back unchanged.
TEST(SourceDirectoryTest, CutAfterTheLastBackslash) {
    const SourceCase cases[] = {
        {"B:\\DISK1\\", "B:\\DISK1\\"},
        {"B:\\DISK1", "B:\\"},
        {"B:", "B:"},
        {"C:\\SETUP\\INSTALL.EXE", "C:\\SETUP\\"},
        {"B:SETUP", "B:"},
        {"X", "X"},
        {"", ""},
    };
    for (const SourceCase& c : cases)
        EXPECT_EQ(sourceDirectoryOf(QString::fromUtf8(c.commandLine)), QString::fromUtf8(c.directory))
            << c.commandLine;
}

TEST(SourceDirectoryTest, HostPathsOnTheCommandLine) {
    // The root has to exist before the drive map is built, since the map must know its drive C for
    // the host paths below to turn into "C:\" paths.
    testsupport::TempDriveRoot root;
    const platform::DriveMap drives = platform::DriveMap::fromEnvironment();
    QDir().mkpath(root.driveC() + QStringLiteral("/SETUP"));
    // A path already in DOS form passes through untouched and gets no closing backslash, unlike
    // the existing host folder in the next check.
    EXPECT_EQ(commandLineToDosPath(QStringLiteral("A:\\DISK1"), drives), QStringLiteral("A:\\DISK1"));
    EXPECT_EQ(commandLineToDosPath(root.driveC() + QStringLiteral("/SETUP"), drives),
              QStringLiteral("C:\\SETUP\\"));
    // The two functions as a chain: the host path becomes a DOS path, then the program name is cut
    // off. For a folder, the backslash added by the first step is what stops the second from
    // cutting off the folder itself.
    EXPECT_EQ(
        sourceDirectoryOf(commandLineToDosPath(root.driveC() + QStringLiteral("/SETUP/install.exe"), drives)),
        QStringLiteral("C:\\SETUP\\"));
    // A trailing slash names a directory even when it is missing: its own script is looked for,
    // not the one of the folder above.
    EXPECT_EQ(commandLineToDosPath(root.driveC() + QStringLiteral("/SETUP/MISSING/"), drives),
              QStringLiteral("C:\\SETUP\\MISSING\\"));
}

// Member order matters: root is constructed before drives, whose initialiser reads the
// environment, and is destroyed after the members declared below it.
class TemporaryCopiesTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    platform::DriveMap drives = platform::DriveMap::fromEnvironment();
    platform::HostTempFileService temp;
    platform::HostLzService lz;
    SilentInstallerUi ui;

    // Lists plain files only. QDir leaves out hidden files and folders unless asked for them, so
    // leftovers of those kinds would not be counted.
    QStringList tempEntries() const { return QDir(root.tempDir()).entryList(QDir::Files); }
};

// The script is stored compressed as INSTALL.INF and requested as install.inf, so this also covers
// a lookup that ignores case. The copy holds the expanded text, while the uncompressed help file
// is copied byte for byte.
TEST_F(TemporaryCopiesTest, ExpandedAndPlainCopiesAreDeletedAtTheEnd) {
    QDir().mkpath(root.driveC() + QStringLiteral("/SETUP"));
    testsupport::writeAll(root.driveC() + QStringLiteral("/SETUP/INSTALL.INF"),
                          testsupport::szddLiterals("[Basic]\r\nShowHelp=1\r\n", 'F'));
    testsupport::writeAll(root.driveC() + QStringLiteral("/SETUP/install.hlp"), "help text");
    {
        // The inner block ends the life of this object before the folder is looked at again: the
        // two copies exist while it lives, and its destructor removes them.
        TemporaryCopies copies(drives, temp, lz, ui);
        const std::optional<QString> script =
            copies.CopyToTemporaryFile(QStringLiteral("C:\\SETUP\\install.inf"), QStringLiteral("ini"));
        const std::optional<QString> help =
            copies.CopyToTemporaryFile(QStringLiteral("C:\\SETUP\\install.hlp"), QStringLiteral("hlp"));
        // Both results are dereferenced below, so an empty optional has to end the test here.
        ASSERT_TRUE(script && help);
        EXPECT_EQ(testsupport::readAll(*script), QByteArray("[Basic]\r\nShowHelp=1\r\n"));
        EXPECT_EQ(testsupport::readAll(*help), QByteArray("help text"));
        EXPECT_EQ(tempEntries().size(), 2);
        EXPECT_TRUE(ui.messages().isEmpty());
    }
    EXPECT_TRUE(tempEntries().isEmpty());
}

TEST_F(TemporaryCopiesTest, FailuresAreReported) {
    // Three literal bytes under a header that states 99: the file is found and recognised as
    // compressed, and fails only while it is being expanded.
    testsupport::writeAll(root.driveC() + QStringLiteral("/BAD.INF"),
                          testsupport::szddLiterals("abc", 'F', 99));
    testsupport::writeAll(root.driveC() + QStringLiteral("/GOOD.INF"), "x");
    // This object is still alive when the temporary folder is checked at the end, so the partial
    // copy of BAD.INF must be removed when the expansion fails, not by the destructor.
    TemporaryCopies copies(drives, temp, lz, ui);
    EXPECT_FALSE(
        copies.CopyToTemporaryFile(QStringLiteral("C:\\MISSING\\install.inf"), QStringLiteral("ini")));
    EXPECT_FALSE(copies.CopyToTemporaryFile(QStringLiteral("Q:\\install.inf"), QStringLiteral("ini")));
    EXPECT_FALSE(copies.CopyToTemporaryFile(QStringLiteral("C:\\BAD.INF"), QStringLiteral("ini")));
    // GOOD.INF exists and is readable, which leaves the temporary file service as the cause of
    // this failure. Both objects report to the same ui, so the messages collect in the order of
    // the four calls.
    installertest::FailingTempFiles noTemp;
    TemporaryCopies failing(drives, noTemp, lz, ui);
    EXPECT_FALSE(failing.CopyToTemporaryFile(QStringLiteral("C:\\GOOD.INF"), QStringLiteral("ini")));

    const QStringList expected = {
        QStringLiteral("Unable to locate C:\\MISSING\\install.inf."),
        QStringLiteral("Unable to locate Q:\\install.inf."),
        // What the expander found, not a fault of the temporary directory.
        QStringLiteral(
            "Unable to copy C:\\BAD.INF to temporary directory.\n\n\rCorrupt compressed source file "
            "format.\n\n\rIts compressed data expands to 3 bytes, not the 99 bytes its header states."),
        QStringLiteral("Unable to create temporary file."),
    };
    // Stops on a different count, because the loop indexes both lists by the same position.
    ASSERT_EQ(ui.messages().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ui.messages()[i].text, expected[i]);
        EXPECT_EQ(ui.messages()[i].title, QStringLiteral("Install Error"));
        EXPECT_TRUE(ui.messages()[i].errorBox);
    }
    // The failed copy left nothing behind.
    EXPECT_TRUE(tempEntries().isEmpty());
}

struct DefaultButtonCase {
    unsigned style;
    int button;
};

// The low digit selects the set of buttons and 0x100 makes the second one the default: 1 gives OK,
// 0x101 gives Cancel. A set with a single button ignores that bit (0x100 is still OK), sets 5 and
// 0x0F fall back to OK, and higher bits such as those in 0x2004 do not change the choice.
TEST(SilentUi, DefaultButtons) {
    const DefaultButtonCase cases[] = {
        {0, ResultOk},        {1, ResultOk},       {0x101, ResultCancel}, {2, ResultAbort},
        {0x102, ResultRetry}, {3, ResultYes},      {0x103, ResultNo},     {4, ResultYes},
        {0x104, ResultNo},    {5, ResultOk},       {0x105, ResultOk},     {0x0F, ResultOk},
        {0x100, ResultOk},    {0x2004, ResultYes},
    };
    for (const DefaultButtonCase& c : cases)
        EXPECT_EQ(defaultButton(c.style), c.button) << std::hex << c.style;
}

// The silent windows keep a file's copy status and make its lines only when asked: what they
// answer must be what the lines set at once hold, whatever is set after it.
TEST(SilentUi, ACopyStatusKeptReadsAsTheLinesSetAtOnce) {
    // The reference for the comparison: it bypasses the deferred version and calls the base class,
    // so its lines are set the moment a status arrives.
    struct AtOnce : SilentInstallerUi {
        void setCopyStatus(const CopyStatus& status) override { InstallerUi::setCopyStatus(status); }
    };
    AtOnce atOnce;
    SilentInstallerUi kept;
    const StatusLine lines[] = {StatusLine::Value1, StatusLine::Value2, StatusLine::Value3, StatusLine::Value4,
                                StatusLine::Label1, StatusLine::Label2, StatusLine::Label3, StatusLine::Label4};
    // Reads all eight lines after each step, so a label lost or a value left stale by the deferred
    // status shows up at the step that caused it.
    const auto same = [&](const char* step) {
        for (const StatusLine line : lines)
            EXPECT_EQ(kept.statusText(line), atOnce.statusText(line)) << step << " " << int(line);
    };
    const CopyStatus first{QStringLiteral("C:\\SETUP\\DISK1\\SUBFOLDER\\README.TXT"),
                           QStringLiteral("C:\\PROG\\README.TXT"), 7, 12, QStringLiteral("Read Me")};
    // Unlike the first status, this one has an empty description, so text left over from "Read Me"
    // would show as a difference.
    const CopyStatus second{QStringLiteral("A:\\B.TXT"), QStringLiteral("C:\\PROG\\B.TXT"), 8, 12, QString()};
    // The order is the test: labels are set before and after a status, a status replaces another,
    // a single value line is set over a status, a status then replaces that line, and a new dialog
    // follows while a status is held.
    const std::vector<std::pair<const char*, std::function<void(InstallerUi&)>>> steps{
        {"labels", [](InstallerUi& ui) { ui.setStatusText(StatusLine::Label1, QStringLiteral("Source:")); }},
        {"first file", [&](InstallerUi& ui) { ui.setCopyStatus(first); }},
        {"a label after it", [](InstallerUi& ui) { ui.setStatusText(StatusLine::Label2, QStringLiteral("To:")); }},
        {"second file", [&](InstallerUi& ui) { ui.setCopyStatus(second); }},
        {"a value line after it", [](InstallerUi& ui) { ui.setStatusText(StatusLine::Value1, QStringLiteral("x")); }},
        {"first file again", [&](InstallerUi& ui) { ui.setCopyStatus(first); }},
        {"a new dialog", [](InstallerUi& ui) { ui.createStatusDialog(); }},
    };
    for (const auto& [name, step] : steps) {
        step(atOnce);
        step(kept);
        same(name);
        // Two objects could agree on the same wrong text, so the first status is also checked
        // against fixed strings. Its paths are lower-cased, the 35-character source is shortened
        // and the 18-character destination is not. The string_view makes this a comparison of
        // characters, where two const char pointers would compare addresses.
        if (std::string_view(name) == "first file") {
            EXPECT_EQ(kept.statusText(StatusLine::Value1), QStringLiteral("c:\\...\\disk1\\subfolder\\readme.txt"));
            EXPECT_EQ(kept.statusText(StatusLine::Value2), QStringLiteral("c:\\prog\\readme.txt"));
            EXPECT_EQ(kept.statusText(StatusLine::Value3), QStringLiteral("Read Me"));
            EXPECT_EQ(kept.statusText(StatusLine::Value4), QStringLiteral("7 / 12"));
        }
    }
}

TEST(SilentUi, SourceFieldAndLog) {
    QStringList lines;
    // The callback holds a reference to lines, which is declared first and therefore outlives the
    // ui.
    SilentInstallerUi ui([&lines](const QString& line) { lines.append(line); });
    QString source = QStringLiteral("B:\\DISK1");
    // With no answer queued, the dialog takes its default button, here OK, and leaves the source
    // text as it was.
    EXPECT_EQ(ui.showMessageDialog(QStringLiteral("Insert\n\rdisk"), QStringLiteral("Install Notice"),
                                   MessageStyle::OkCancel | MessageStyle::SourceField, 900,
                                   DialogOwner::StatusDialog, &source),
              ResultOk);
    EXPECT_EQ(source, QStringLiteral("B:\\DISK1"));
    // A queued answer takes the place of the default in the dialog that follows.
    ui.queueAnswer(ResultCancel);
    ui.showMessageDialog(QStringLiteral("again"), QStringLiteral("Install Notice"),
                         MessageStyle::OkCancel | MessageStyle::SourceField, 900, DialogOwner::StatusDialog,
                         &source);
    EXPECT_EQ(source, QStringLiteral("B:\\DISK1\\")); // Cancel keeps the appended backslash
    ui.showErrorBox(QStringLiteral("Unable to open file."), DialogOwner::None);
    // A message reaches the log as one entry: its "\n\r" becomes a line feed and four spaces, so
    // the continuation is indented below the title. The answer is an entry of its own, and the
    // error box, which offers no choice, adds none.
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("Install Notice: Insert\n    disk"), QStringLiteral("    -> OK"),
                           QStringLiteral("Install Notice: again"), QStringLiteral("    -> Cancel"),
                           QStringLiteral("Install Error: Unable to open file.")}));
}

TEST(MessagePumpTest, PumpsOnlyWhileTheFlagIsSet) {
    ContinueFlag flag;
    MessagePump pump(flag, Waiting::Wait);
    int handled = 0;
    // One timer serves both halves: it is due at once, must stay pending while the flag is clear,
    // and is delivered by the second pump. The event is held back, not dropped.
    QTimer::singleShot(0, testsupport::testScope(), [&handled] { ++handled; });
    // During start-up the flag is 0: nothing is handled.
    EXPECT_FALSE(pump.PumpMessages());
    EXPECT_EQ(handled, 0);
    flag.set();
    EXPECT_TRUE(pump.PumpMessages());
    EXPECT_EQ(handled, 1);
}

TEST(MessagePumpTest, PauseEndsWhenTheFlagDrops) {
    ContinueFlag flag;
    flag.set();
    MessagePump pump(flag, Waiting::Wait);
    // The Cancel of the status dialog arrives while a debug pause runs; a pause that missed it
    // would hang here for ten minutes.
    QTimer::singleShot(10, testsupport::testScope(), [&flag] { flag.clear(); });
    // The argument is in milliseconds. The pause has to handle events while it waits, or the 10 ms
    // timer could not clear the flag that ends it.
    pump.Pause(600000);
    EXPECT_FALSE(flag.isSet());

    // An unattended run never waits.
    flag.set();
    // The flag is set again first, so an immediate return can only come from DoNotWait. The timer
    // that is already due shows that such a pause handles no events either.
    MessagePump silent(flag, Waiting::DoNotWait);
    bool ran = false;
    // The timer must die with the test: it never fires here, and would later write to `ran`.
    QTimer::singleShot(0, testsupport::testScope(), [&ran] { ran = true; });
    silent.Pause(600000);
    EXPECT_FALSE(ran);
}

// run() blocks until end() is called, so the timer has to be queued beforehand; its handler runs
// inside the loop and sees it as running. The value given to end() is what run() returns.
TEST(MessagePumpTest, ModalLoopReturnsItsResult) {
    ModalMessageLoop loop;
    QTimer::singleShot(0, testsupport::testScope(), [&loop] {
        EXPECT_TRUE(loop.isRunning());
        loop.end(7);
    });
    EXPECT_EQ(loop.run(), 7);
    EXPECT_FALSE(loop.isRunning());
}

} // namespace

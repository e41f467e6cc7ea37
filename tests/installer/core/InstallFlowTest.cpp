// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the main window's script settings, disk space and the install flow, driven through
// the silent windows on a private drive root.
#include "InstallerTestSupport.h"

#include "installer/core/FormatText.h"
#include "installer/core/InstallerSession.h"
#include "installer/core/InstallerStartup.h"
#include "installer/core/SilentInstall.h"
#include "installer/core/SilentInstallerUi.h"
#include "installer/core/StringTable.h"
#include "installer/core/TemporaryCopies.h"
#include "platform/DriveMap.h"
#include "platform/LzService.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace installer;

// Members are built in the order written and destroyed in reverse, so the drive root stands before
// the drive map is read from the environment, and the session goes before the environment, drives
// and windows it was built on. The objects that touch the host are passed in one by one, so a test
// can set a single figure or swap a single part.
class InstallerFixture : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    platform::DriveMap drives = platform::DriveMap::fromEnvironment();
    platform::HostTempFileService temp;
    platform::HostLzService lz;
    installertest::TableFreeSpace freeSpace;
    // With true the start-up goes on; StartupFailures passes a lock built with false to see the
    // start refused.
    installertest::FixedLock lock{true};
    SilentInstallerUi ui;
    TemporaryCopies copies{drives, temp, lz, ui};
    InstallerEnvironment environment;
    std::unique_ptr<InstallerSession> session;

    QString setupDir() const { return root.driveC() + QStringLiteral("/SETUP"); }
    void writeSetupFile(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(setupDir());
        testsupport::writeAll(setupDir() + QLatin1Char('/') + name, bytes);
    }
    // The figure is filed under the host folder of drive C, not under the letter. A test can
    // therefore give a folder below it a figure of its own in the same table.
    void setFreeBytes(std::uint64_t bytes) { freeSpace.bytes[root.driveC()] = bytes; }

    // Writes the script first, because the start-up looks for install.inf at once. The session is
    // made only when the start-up succeeded, so a false result leaves the session pointer as it
    // was. The program path names another directory than the command line, which lets a test tell
    // which of the two became the source directory.
    bool start(const QByteArray& script, const QString& commandLine = QStringLiteral("C:\\SETUP\\")) {
        writeSetupFile(QStringLiteral("install.inf"), script);
        InstallerStartup startup(lock, drives, copies, ui);
        if (!startup.run(environment, commandLine, QStringLiteral("C:\\ELSEWHERE\\INSTALL.EXE")))
            return false;
        session = std::make_unique<InstallerSession>(environment, drives, freeSpace, ui, Waiting::DoNotWait);
        return true;
    }
    // Keeps the order in which the messages were shown, so one comparison checks the texts, their
    // number and their sequence.
    QStringList texts() const {
        QStringList all;
        for (const ShownMessage& m : ui.messages())
            all.append(m.text);
        return all;
    }
};

// The byte order mark, line break and blanks before the doctype are deliberate: the file must
// still count as HTML although it does not begin with a tag.
constexpr char HtmlHelp[] = "\xEF\xBB\xBF\n  <!DOCTYPE HTML><html><title>Setup help</title></html>";

TEST_F(InstallerFixture, StartupReadsBasicAndTheWindowTitle) {
    writeSetupFile(QStringLiteral("install.hlp"), HtmlHelp);
    writeSetupFile(QStringLiteral("1.bmp"), "BM1");
    writeSetupFile(QStringLiteral("2.bmp"), "BM2");
    ASSERT_TRUE(start("[Basic]\r\nDebugMode=1\r\nExtraButtonWidth=10\r\nShowHelp=1\r\n"
                      "ShowDesktop=(4,Welcome to [w],Arial,24,1,0,1,1)\r\n"
                      "[FileCopy]\r\nTotalPictures=2\r\n"
                      "[MainWindow]\r\nWindowTitleText=Setup from [r]\r\n"));
    EXPECT_TRUE(environment.debugMode);
    // The script value is added to the default width: 45 + 10 = 55. The default alone is checked
    // in the next test.
    EXPECT_EQ(environment.buttonWidth, 55);
    EXPECT_TRUE(environment.helpAvailable);
    EXPECT_EQ(testsupport::readAll(environment.helpCopy), QByteArray(HtmlHelp));
    ASSERT_EQ(environment.pictureCount(), 2);
    EXPECT_EQ(testsupport::readAll(environment.pictureCopies[1].copy), QByteArray("BM2"));
    // The list is zero-based while the file names count from 1, so index 1 holds 2.bmp. The name
    // is the DOS path in the source directory and the copy is the host file that holds its bytes.
    EXPECT_EQ(environment.pictureCopies[1].name, QStringLiteral("C:\\SETUP\\2.bmp"));
    EXPECT_EQ(environment.state.sourceDirectory, QStringLiteral("C:\\SETUP\\"));
    EXPECT_EQ(environment.state.windowsDirectory, QStringLiteral("C:\\WINDOWS"));
    EXPECT_TRUE(QFileInfo(root.driveC() + QStringLiteral("/WINDOWS/SYSTEM")).isDir());
    // [r] stands for the source directory with its trailing backslash, unlike [w] in the desktop
    // caption below, which ends without one.
    EXPECT_EQ(environment.windowTitle, QStringLiteral("Setup from C:\\SETUP\\"));
    const DesktopSettings& desktop = environment.desktop;
    EXPECT_EQ(desktop.style, 4);
    EXPECT_EQ(desktop.caption, QStringLiteral("Welcome to C:\\WINDOWS"));
    EXPECT_TRUE(desktop.hasFont && desktop.bold && !desktop.italic && desktop.centred && !desktop.white);
    EXPECT_EQ(desktop.fontPoints, 24);
    EXPECT_EQ(ui.waitAdvances(), 3 + 2);
    EXPECT_TRUE(ui.messages().isEmpty());
    // The continue flag stays 0 until the main window is created.
    EXPECT_FALSE(environment.state.continueFlag.isSet());
}

TEST_F(InstallerFixture, StartupDefaultsAndMissingCompanions) {
    writeSetupFile(QStringLiteral("1.bmp"), "BM");
    writeSetupFile(QStringLiteral("2.bmp"), "BM");
    writeSetupFile(QStringLiteral("3.bmp"), "BM");
    ASSERT_TRUE(
        start("[Basic]\r\nShowHelp=1\r\n[FileCopy]\r\nTotalPictures=5\r\n[MainWindow]\r\nWindowTitleText=" +
              QByteArray(70, 'T') + "\r\n"));
    EXPECT_FALSE(environment.helpAvailable);
    // The script asks for five pictures and three exist. The count ends at the first gap, so 4.bmp
    // is reported and 5.bmp is not even mentioned.
    EXPECT_EQ(environment.pictureCount(), 3);
    EXPECT_EQ(environment.buttonWidth, 45);
    EXPECT_EQ(environment.desktop.style, 0);
    // The title of 70 characters is cut to 64 without a message.
    EXPECT_EQ(environment.windowTitle.size(), 64);
    // The help file is reported before the pictures. Neither gap stops the start-up, which is why
    // start still returned true.
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Unable to locate C:\\SETUP\\install.hlp."),
                                    QStringLiteral("Unable to locate C:\\SETUP\\4.bmp.")}));
}

TEST_F(InstallerFixture, HelpFileTheHostCannotShowCountsAsNone) {
    // Offering Help for it would open a window with no page for any context.
    struct HelpCase {
        const char* name;
        // A byte array and not a C string, because the first case contains zero bytes. Its length
        // of 8 is given explicitly, as the first zero would otherwise end it.
        QByteArray bytes;
        bool available;
    };
    const HelpCase cases[] = {
        {"old help engine file", QByteArray("?_\x03\x00\x10\x00\x00\x00", 8), false},
        {"plain text", "Press F1 for help.", false},
        {"empty", "", false},
        {"HTML page", HtmlHelp, true},
        {"HTML without doctype", "<html><body>Help</body></html>", true},
    };
    for (const HelpCase& c : cases) {
        // Starts each case from defaults, so that a help flag or copy name left by the previous
        // case cannot satisfy the checks.
        environment = {};
        writeSetupFile(QStringLiteral("install.hlp"), c.bytes);
        ASSERT_TRUE(start("[Basic]\r\nShowHelp=1\r\n")) << c.name;
        EXPECT_EQ(environment.helpAvailable, c.available) << c.name;
        EXPECT_EQ(environment.helpCopy.isEmpty(), !c.available) << c.name;
        // Looks at the temporary directory itself: a rejected help file must not leave its copy
        // behind, and an accepted one leaves exactly one.
        const QStringList helpCopies =
            QDir(root.tempDir()).entryList({QStringLiteral("hlp*.tmp")}, QDir::Files);
        EXPECT_EQ(helpCopies.size(), c.available ? 1 : 0) << c.name;
        EXPECT_TRUE(ui.messages().isEmpty()) << c.name;
        // The last two cases are both accepted. Without this removal the second of them would find
        // two copies instead of one.
        copies.removeAll();
    }
}

TEST_F(InstallerFixture, StartupFailures) {
    // No script where the command line points.
    InstallerStartup startup(lock, drives, copies, ui);
    // Without a trailing backslash the last part is not taken as a directory: B:\DISK1 has the
    // script looked for in B:\, as the message below shows.
    EXPECT_FALSE(startup.run(environment, QStringLiteral("B:\\DISK1"), QString()));
    EXPECT_FALSE(startup.run(environment, QStringLiteral("C:\\NOWHERE\\"), QString()));
    installertest::FixedLock held(false);
    InstallerStartup second(held, drives, copies, ui);
    // C:\SETUP holds no install.inf in this test. Getting 402 here, and 428 from the next call,
    // instead of "Unable to locate" shows that the lock and the system version are judged before
    // the script is searched for.
    EXPECT_FALSE(second.run(environment, QStringLiteral("C:\\SETUP\\"), QString()));
    // Each version number is major * 256 + minor, so 3 * 256 + 0 = 768 stands for 3.0 and 5 * 256
    // = 1280 for 5.0.
    EXPECT_FALSE(startup.run(environment, QStringLiteral("C:\\SETUP\\"), QString(),
                             SystemVersion{3 * 256 + 0, 5 * 256}));
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Unable to locate B:\\install.inf."),
                                    QStringLiteral("Unable to locate C:\\NOWHERE\\install.inf."),
                                    tableText(402), tableText(428)}));
    EXPECT_TRUE(systemVersionSufficient(HostSystemVersion));
    EXPECT_FALSE(systemVersionSufficient({3 * 256 + 10, 3 * 256 + 20}));
}

TEST_F(InstallerFixture, StartupWithoutCommandLineUsesTheProgramsDirectory) {
    QDir().mkpath(root.driveC() + QStringLiteral("/ELSEWHERE"));
    testsupport::writeAll(root.driveC() + QStringLiteral("/ELSEWHERE/install.inf"), "[Basic]\r\n");
    InstallerStartup startup(lock, drives, copies, ui);
    // An empty command line makes the directory part of the program path the source, trailing
    // backslash included. The script is written by hand because the start helper puts it into
    // C:\SETUP and passes that directory along.
    ASSERT_TRUE(startup.run(environment, QString(), QStringLiteral("C:\\ELSEWHERE\\INSTALL.EXE")));
    EXPECT_EQ(environment.state.sourceDirectory, QStringLiteral("C:\\ELSEWHERE\\"));
}

TEST_F(InstallerFixture, MainWindowSettings) {
    ASSERT_TRUE(start("[MainWindow]\r\nWindowText=Line one[n]line two\r\nStartDestDir=[d]\\KALVORA\r\n"
                      "ExtraWindowWidth=20\r\nExtraWindowHight=30\r\nShowAsRadio=1\r\nShowSourceDir=1\r\n"
                      "1=(&Program files,1)\r\n2=(&Help files,0)\r\n3=(&Samples,1)\r\n"
                      "[FileCopy]\r\nMinOptions={100}\r\n"));
    // Reading the window settings also raises the continue flag, which the start-up left down.
    // This call therefore comes after start and before the settings are used.
    const MainWindowSettings settings = session->createMainWindow();
    EXPECT_TRUE(environment.state.continueFlag.isSet());
    EXPECT_EQ(settings.windowText, QStringLiteral("Line one\nline two"));
    // [d] gives the drive with its colon but no backslash, so the script has to write the
    // backslash itself: [d]\KALVORA becomes C:\KALVORA.
    EXPECT_EQ(settings.startDestDir, QStringLiteral("C:\\KALVORA"));
    EXPECT_EQ(settings.extraWidth, 20);
    EXPECT_EQ(settings.extraHeight, 30);
    EXPECT_TRUE(settings.showAsRadio && settings.showSourceDir && !settings.hideBrowseButton);
    EXPECT_EQ(settings.optionCount, 3);
    ASSERT_EQ(settings.options.size(), 3);
    EXPECT_EQ(settings.options[0].text, QStringLiteral("&Program files"));
    EXPECT_FALSE(settings.options[1].initiallySelected);
    // One digit per option, in script order, taken from the second value of each entry: 1, 0, 1
    // gives {101}. The minimum mask is instead the text of MinOptions, read from the other
    // section.
    EXPECT_EQ(settings.normalMask, QStringLiteral("{101}"));
    EXPECT_EQ(settings.minimumMask, QStringLiteral("{100}"));
}

TEST_F(InstallerFixture, OverLongOptionEntryEndsTheOptions) {
    // Option 2 expands past 400 characters: 427 names it, the flag drops and the options end
    // with the first one; the rest of the window is still read.
    ASSERT_TRUE(start("[MainWindow]\r\n1=(&First,1)\r\n2=(" + QByteArray(380, 'o') +
                      "[w][w],1)\r\n3=(&Third,1)\r\nStartDestDir=[d]\\P\r\n"));
    const MainWindowSettings settings = session->createMainWindow();
    // The count covers the entries found in the script, while the list holds those that were read.
    // Code that walks the options must go by the size of the list, here 1 and not 3.
    EXPECT_EQ(settings.optionCount, 3);
    ASSERT_EQ(settings.options.size(), 1);
    EXPECT_EQ(settings.options[0].text, QStringLiteral("&First"));
    EXPECT_EQ(settings.normalMask, QStringLiteral("{1}"));
    EXPECT_EQ(settings.startDestDir, QStringLiteral("C:\\P"));
    EXPECT_FALSE(environment.state.continueFlag.isSet());
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].text.startsWith(QStringLiteral("String exceeds maximum length.")));
}

TEST_F(InstallerFixture, MainWindowSettingsWithoutOptions) {
    ASSERT_TRUE(start("[Basic]\r\n"));
    const MainWindowSettings settings = session->createMainWindow();
    EXPECT_EQ(settings.optionCount, 0);
    EXPECT_TRUE(settings.options.isEmpty());
    // Without options the mask is an empty string, not an empty pair of braces.
    EXPECT_TRUE(settings.normalMask.isEmpty());
    // The destination offered when the script names none.
    EXPECT_EQ(settings.startDestDir, QStringLiteral("C:\\PROG"));
    EXPECT_FALSE(settings.showAsRadio);
}

// Both lists hold one value per option, in option order; after is what the mask must make of
// before.
struct MaskCase {
    const char* mask;
    QList<bool> before;
    QList<bool> after;
};

// Reading starts after the first brace, and each character there decides one option: 1 selects,
// the others used here deselect. Options past the end of the mask keep their state. In "x{0x1" the
// leading x is skipped, 0 and x clear the first two options and 1 selects the third, all without a
// closing brace. A mask longer than the list has its extra digits ignored.
TEST(OptionMasks, ApplyAndRead) {
    const MaskCase cases[] = {
        {"{100}", {false, true, true}, {true, false, false}},
        {"{1}", {false, true, true}, {true, true, true}},
        {"no brace", {false, true}, {false, true}},
        {"x{0x1", {true, true, false}, {false, false, true}},
        {"{}", {true, false}, {true, false}},
        {"{1111}", {false}, {true}},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(applyOptionMask(QString::fromUtf8(c.mask), c.before), c.after) << c.mask;
    // The option string has the digits of a mask without the braces, and no options give an empty
    // string.
    EXPECT_EQ(optionStringOf({true, false, true}), QStringLiteral("101"));
    EXPECT_EQ(optionStringOf({}), QString());
}

// Entries 1 and 2 depend on the first and second option through {10} and {01}; entry 3 has no mask
// and counts whatever is chosen. Entry 1 goes to [t], the destination typed by the user, entry 2
// to a fixed folder on C: and entry 3 to D:. With option string 11 and a destination on C: that
// makes 2500 bytes there, 700 on D: and 3200 in total.
constexpr char TwoFiles[] = "[FileCopy]\r\n"
                            "1=(1500,[r]\\A.TXT,[t],File A,0,Disk 1,0){10}\r\n"
                            "2=(1000,[r]\\B.TXT,C:\\OTHER,File B,0,Disk 1,0){01}\r\n"
                            "3=(700,[r]\\C.TXT,D:\\ELSE,File C,0,Disk 1,0)\r\n"
                            "[MainWindow]\r\n1=(A,1)\r\n2=(B,1)\r\n";

TEST_F(InstallerFixture, RequiredSpaceCountsTheDrivesSelectedEntries) {
    ASSERT_TRUE(start(TwoFiles));
    session->createMainWindow();
    setFreeBytes(2048);
    DiskSpace& space = session->diskSpace();
    environment.state.destinationDirectory = QStringLiteral("C:\\PROG");
    environment.state.optionString = QStringLiteral("11");
    // 1500 + 1000 bytes against 2048 free: 2 Kb each, no shortage though 452 bytes are missing.
    EXPECT_EQ(space.ComputeRequiredSpace(u'c'), 2500);
    // Kilobytes are rounded down: 2500 / 1024 is 2.44 and becomes 2. The drive letter may be given
    // in either case.
    EXPECT_EQ(kilobytes(space.ComputeRequiredSpace(u'C')), 2);
    EXPECT_EQ(kilobytes(space.DriveFreeSpace(DialogOwner::MainWindow, QStringLiteral("C:\\PROG")).value_or(-1)), 2);
    // The return value is for the drive asked for, but the counters cover the whole selection:
    // 2500 bytes on C: and 700 on D: make 3200, although the last call asked about C: only.
    EXPECT_EQ(session->counters().byteTotal, 3200u);
    EXPECT_EQ(session->counters().fileTotal, 3u);
    EXPECT_EQ(space.ComputeRequiredSpace(u'D'), 700);
    // Drops entry 1, leaving 1000 bytes on C: and 700 on D:. Two files and not five shows that
    // each pass starts its counters anew instead of adding to the previous totals.
    environment.state.optionString = QStringLiteral("01");
    EXPECT_EQ(space.ComputeRequiredSpace(u'C'), 1000);
    EXPECT_EQ(session->counters().fileTotal, 2u);
    // The host cannot tell for an unmapped drive.
    EXPECT_EQ(space.DriveFreeSpace(DialogOwner::MainWindow, QStringLiteral("Q:\\PROG")), std::nullopt);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Unable to calculate free space on drive C:")});
}

// Each pass works on the copy list as the token values make it at the time: a destination
// typed anew moves the "[t]" entry from one drive to the other.
TEST_F(InstallerFixture, RequiredSpaceFollowsTheDestinationBetweenPasses) {
    ASSERT_TRUE(start(TwoFiles));
    session->createMainWindow();
    DiskSpace& space = session->diskSpace();
    environment.state.optionString = QStringLiteral("11");
    struct Pass {
        const char* destination;
        std::int64_t onC;
        std::int64_t onD;
    };
    // Only the 1500 bytes of entry 1 move. With D:\PROG, C: keeps 1000 and D: has 700 + 1500 =
    // 2200. The third pass repeats the first to show that no expanded path is left over from the
    // second.
    const Pass passes[] = {{"C:\\PROG", 2500, 700}, {"D:\\PROG", 1000, 2200}, {"C:\\PROG", 2500, 700}};
    for (const Pass& p : passes) {
        environment.state.destinationDirectory = QString::fromUtf8(p.destination);
        EXPECT_EQ(space.ComputeRequiredSpace(u'C'), p.onC) << p.destination;
        EXPECT_EQ(space.ComputeRequiredSpace(u'D'), p.onD) << p.destination;
    }
}

TEST_F(InstallerFixture, ExtraBytesCountOnEveryDrive) {
    ASSERT_TRUE(start("[FileCopy]\r\nExtraBytes=1023\r\n1=(5000,A:\\X,[w],x,0,d,0)\r\n"));
    session->createMainWindow();
    // [w] lies on C:, so the entry counts there: 5000 + 1023 = 6023. E: receives no file and still
    // needs the 1023 extra bytes.
    EXPECT_EQ(session->diskSpace().ComputeRequiredSpace(u'C'), 6023);
    EXPECT_EQ(session->diskSpace().ComputeRequiredSpace(u'E'), 1023);
    EXPECT_EQ(kilobytes(1023), 0);
}

TEST_F(InstallerFixture, RequiredSpaceStopsWhereTheCopyListStops) {
    // The copy ends at an entry without source or destination, selected or not (here one
    // that no option selects); whatever follows is never copied and must not count.
    struct EndCase {
        const char* name;
        const char* end;
    };
    const EndCase cases[] = {
        {"empty source", "2=(2048,,[t])\r\n"},
        {"empty destination", "2=(2048,A:\\Y,)\r\n"},
        {"no argument list", "2=2048\r\n"},
        {"unselected, empty source", "2=(2048,,[t]){00}\r\n"},
    };
    for (const EndCase& c : cases) {
        environment = {};
        // Entries 1 and 3 both go to the destination drive. If reading went on past entry 2, the
        // result would be at least 1500 + 4096 = 5596, so 1500 can only come from stopping there.
        ASSERT_TRUE(start("[FileCopy]\r\n1=(1500,A:\\X,[t])\r\n" + QByteArray(c.end) +
                          "3=(4096,A:\\Z,[t])\r\n[MainWindow]\r\n1=(A,1)\r\n"))
            << c.name;
        session->createMainWindow();
        environment.state.destinationDirectory = QStringLiteral("C:\\PROG");
        environment.state.optionString = QStringLiteral("1");
        EXPECT_EQ(session->diskSpace().ComputeRequiredSpace(u'C'), 1500) << c.name;
        // The counters end at the same entry as the sum, so totals and required space describe the
        // same files.
        EXPECT_EQ(session->counters().fileTotal, 1u) << c.name;
        EXPECT_EQ(session->counters().byteTotal, 1500u) << c.name;
    }
}

TEST_F(InstallerFixture, SpaceFiguresFollowTheDestinationField) {
    ASSERT_TRUE(start(TwoFiles));
    session->createMainWindow();
    setFreeBytes(10 * 1024);
    InstallFlow& flow = session->flow();
    struct Step {
        const char* typed;
        bool valid;
        int freeQueries; // total so far
        int messages;    // D: is not mapped: its free space cannot be told (413)
    };
    // Only a text with drive, colon and backslash is valid. The second path on C: asks nothing
    // new, but an invalid text drops the remembered figure, so the same C:\PROG then raises the
    // total from 1 to 2. D: never reaches the free space table because it is not mapped; its
    // message comes with the first path there and is not repeated for the second.
    const Step steps[] = {
        {"C:\\PROG", true, 1, 0}, {"C:\\PROG\\SUB", true, 1, 0}, {"C:", false, 1, 0},
        {"C:\\PROG", true, 2, 0}, {"PROG", false, 2, 0},         {"D:\\X", true, 2, 1},
        {"D:\\Y", true, 2, 1},
    };
    for (const Step& s : steps) {
        const SpaceFigures figures = flow.recomputeDiskSpace(QString::fromUtf8(s.typed), QStringLiteral("11"),
                                                             UnknownFreeSpace::Reported);
        EXPECT_EQ(figures.valid, s.valid) << s.typed;
        EXPECT_EQ(freeSpace.calls, s.freeQueries) << s.typed;
        EXPECT_EQ(ui.messages().size(), s.messages) << s.typed;
        if (!s.valid) {
            EXPECT_EQ(figureText(figures, &SpaceFigures::requiredKb), QStringLiteral("- - - - -"));
            // An invalid text is recorded all the same, which is why the later comparison by drive
            // starts over from it.
            EXPECT_EQ(environment.state.destinationDirectory, QString::fromUtf8(s.typed));
        }
    }
    // The same drive keeps the first text recorded on it.
    EXPECT_EQ(environment.state.destinationDirectory, QStringLiteral("D:\\X"));
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("Unable to calculate free space on drive D:"));
    const SpaceFigures onC =
        flow.recomputeDiskSpace(QStringLiteral("C:\\PROG"), QStringLiteral("11"), UnknownFreeSpace::Reported);
    // Required space is 2500 / 1024 rounded down, and the free space below is 10 * 1024 / 1024.
    EXPECT_EQ(figureText(onC, &SpaceFigures::requiredKb), QStringLiteral("2"));
    EXPECT_EQ(figureText(onC, &SpaceFigures::freeKb), QStringLiteral("10"));
}

// A process that records its turn and may fail like a real one.
class ScriptedProcess : public InstallProcess {
public:
    // The log and the flag are kept as references, so both must outlive the process. In the flow
    // fixture the log is declared before the processes and the flag belongs to the base class.
    ScriptedProcess(QStringList& log, QString name, ContinueFlag& flag)
        : m_log(log), m_name(name), m_flag(flag) {}
    // The cleared flag is the only sign of failure, as nothing is returned. The name is logged
    // before the failure, so a failing process appears in the log and those after it, which find
    // the flag down, do not.
    void run() override {
        if (!m_flag.isSet())
            return;
        m_log.append(m_name);
        if (failNext) {
            failNext = false;
            m_flag.clear();
        }
    }
    // Works once: run resets it, so a second installation with the same objects succeeds.
    bool failNext = false;

private:
    QStringList& m_log;
    QString m_name;
    ContinueFlag& m_flag;
};

// Puts recording processes in place of the four working ones but keeps the real completion notice.
// The flow is declared last and so destroyed first, before the processes it was given. It is
// separate from the flow owned by the session, while both use the session's disk space and
// directories.
class FlowFixture : public InstallerFixture {
protected:
    QStringList order;
    std::unique_ptr<ScriptedProcess> copy, registration, initialization, shell;
    std::unique_ptr<CompletionNotice> completion;
    std::unique_ptr<InstallFlow> flow;

    // Returns void because the fatal assertion inside needs it. The main window has to be created
    // before the flow, as in a real run, since that sets up the options and raises the flag.
    void makeFlow(const QByteArray& script) {
        ASSERT_TRUE(start(script));
        session->createMainWindow();
        // All four processes share this one flag, the one the environment carries, so clearing it
        // in one holds back the rest.
        ContinueFlag& flag = environment.state.continueFlag;
        copy = std::make_unique<ScriptedProcess>(order, QStringLiteral("copy"), flag);
        registration = std::make_unique<ScriptedProcess>(order, QStringLiteral("registration"), flag);
        initialization = std::make_unique<ScriptedProcess>(order, QStringLiteral("initialization"), flag);
        shell = std::make_unique<ScriptedProcess>(order, QStringLiteral("shell"), flag);
        completion = std::make_unique<CompletionNotice>(ui);
        flow = std::make_unique<InstallFlow>(
            environment, session->diskSpace(), session->directories(), ui,
            InstallProcesses{*copy, *registration, *initialization, *shell, *completion});
        // One MiB is well above the 2500 bytes that the common script needs on C:, so a test sees
        // a shortage only after lowering it.
        setFreeBytes(1 << 20);
    }
};

struct DestinationCase {
    const char* destination;
    int message; // 0: accepted
};

TEST_F(FlowFixture, DestinationValidation) {
    makeFlow("[Basic]\r\n");
    // 412 is for a text that does not begin with a letter, colon and backslash: C:PROG and 1:\PROG
    // both fail there. 430 is for a forbidden character after that beginning, such as a second
    // colon, a forward slash or a tab.
    const DestinationCase cases[] = {
        {"PROG", 412},     {"C:", 412},        {"C:PROG", 412},  {"1:\\PROG", 412},
        {"", 412},         {"C:\\A|B", 430},   {"C:\\A/B", 430}, {"C:\\A:B", 430},
        {"C:\\A\tB", 430}, {"C:\\WHAT?", 430}, {"C:\\PROG", 0},  {"C:\\PROG\\", 0},
    };
    for (const DestinationCase& c : cases) {
        // Messages pile up over the cases, so the count is compared with the one just before the
        // call. Exactly one more means that a refused path leads to no further question.
        const qsizetype before = ui.messages().size();
        const InstallOutcome outcome =
            flow->install(std::nullopt, QString::fromUtf8(c.destination), QString());
        if (c.message == 0) {
            EXPECT_EQ(outcome, InstallOutcome::Completed) << c.destination;
            continue;
        }
        EXPECT_EQ(outcome, InstallOutcome::Refused) << c.destination;
        ASSERT_EQ(ui.messages().size(), before + 1) << c.destination;
        const ShownMessage& shown = ui.messages().last();
        EXPECT_EQ(shown.title, tableText(611));
        EXPECT_EQ(shown.helpContext, 1300u);
        if (c.message == 412)
            EXPECT_EQ(shown.text, tableText(412)) << c.destination;
        else
            EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Path contains a character"))) << c.destination;
        // The flag was raised when the window was created or by an earlier case; a refusal must
        // leave it down, and must come before the status window opens.
        EXPECT_FALSE(environment.state.continueFlag.isSet());
        EXPECT_FALSE(ui.statusShown());
    }
    // A trailing backslash installs into the same directory without it.
    EXPECT_EQ(environment.state.destinationDirectory, QStringLiteral("C:\\PROG"));
    EXPECT_TRUE(QFileInfo(root.driveC() + QStringLiteral("/PROG")).isDir());
}

struct FolderNamesCase {
    const char* given;
    const char* named;
};

TEST(DosFolderNames, TrailingBlanksAndDotsGoAsDosDropsThem) {
    // Blanks and dots are taken off the end of each name as one run, so "A. ." becomes A. A name
    // with nothing left disappears together with its backslash, and ".." removes the name before
    // it but stops at the root. Leading blanks and inner dots stay. A final backslash is kept
    // here, and the install drops it later.
    const FolderNamesCase cases[] = {
        {"C:\\PROG", "C:\\PROG"},
        {"C:\\MY APP \\", "C:\\MY APP\\"},
        {"C:\\APP.", "C:\\APP"},
        {"C:\\A. .\\B ", "C:\\A\\B"},
        {"C:\\ LEAD", "C:\\ LEAD"},
        {"C:\\APP.EXT.", "C:\\APP.EXT"},
        {"C:\\A\\ \\B", "C:\\A\\B"},
        {"C:\\A\\...\\B", "C:\\A\\B"},
        {"C:\\A\\\\B", "C:\\A\\B"},
        {"C:\\A\\.\\B", "C:\\A\\B"},
        {"C:\\A\\..\\B", "C:\\B"},
        {"C:\\..\\..\\B", "C:\\B"},
        {"C:\\", "C:\\"},
        {"C:\\ ", "C:\\"},
        {"C:\\..", "C:\\"},
    };
    for (const FolderNamesCase& c : cases)
        EXPECT_EQ(dosFolderNames(QString::fromUtf8(c.given)), QString::fromUtf8(c.named)) << c.given;
}

// The folder made is the one [T] names: no host folder ends in an invisible blank or dot.
TEST_F(FlowFixture, DestinationFolderNamesLoseTrailingBlanksAndDots) {
    makeFlow("[Basic]\r\n");
    EXPECT_EQ(flow->install(std::nullopt, QStringLiteral("C:\\MY APP \\SUB.\\"), QString()),
              InstallOutcome::Completed);
    EXPECT_EQ(environment.state.destinationDirectory, QStringLiteral("C:\\MY APP\\SUB"));
    EXPECT_EQ(texts().first(), formatMessage(632, {"C:\\MY APP\\SUB"}));
    EXPECT_TRUE(QFileInfo(root.driveC() + QStringLiteral("/MY APP/SUB")).isDir());
    // Lists by pattern instead of asking for one path, so a second folder with a trailing blank
    // beside the right one would be noticed.
    EXPECT_EQ(QDir(root.driveC()).entryList({QStringLiteral("MY*")}, QDir::Dirs), QStringList{"MY APP"});
    EXPECT_EQ(drives.currentDirectory(u'C'), QStringLiteral("\\MY APP\\SUB"));
}

TEST_F(FlowFixture, CompletedInstallationRunsEveryProcessInOrder) {
    makeFlow(TwoFiles);
    environment.state.sourceDirectory = QStringLiteral("C:\\SETUP\\");
    // The directory does not exist yet, so the question 632 comes first and gets its default
    // answer, Yes, since none is queued.
    EXPECT_EQ(flow->install(std::nullopt, QStringLiteral("C:\\APPS\\KALVORA\\"), QStringLiteral("11")),
              InstallOutcome::Completed);
    EXPECT_EQ(order, (QStringList{"copy", "registration", "initialization", "shell"}));
    EXPECT_TRUE(QFileInfo(root.driveC() + QStringLiteral("/APPS/KALVORA")).isDir());
    EXPECT_EQ(drives.currentDrive(), QChar(u'C'));
    EXPECT_EQ(drives.currentDirectory(u'C'), QStringLiteral("\\APPS\\KALVORA"));
    // The install also takes the trailing backslash off the source directory, which was set with
    // one above.
    EXPECT_EQ(environment.state.sourceDirectory, QStringLiteral("C:\\SETUP"));
    EXPECT_EQ(environment.state.destinationDirectory, QStringLiteral("C:\\APPS\\KALVORA"));
    EXPECT_EQ(environment.state.optionString, QStringLiteral("11"));
    EXPECT_EQ(texts(), (QStringList{formatMessage(632, {"C:\\APPS\\KALVORA"}), tableText(612)}));
    EXPECT_EQ(ui.messages()[0].title, tableText(602));
    EXPECT_EQ(ui.messages()[1].helpContext, 300u);
    EXPECT_EQ(ui.statusTitle(), tableText(609));
    EXPECT_EQ(ui.statusText(StatusLine::Label2), tableText(610));
    EXPECT_FALSE(ui.statusShown());
    EXPECT_FALSE(ui.mainWindowShown());
    // The totals are those of the selection at Install.
    EXPECT_EQ(session->counters().fileTotal, 3u);
}

TEST_F(FlowFixture, AbortThenAnotherTry) {
    makeFlow(TwoFiles);
    registration->failNext = true;
    EXPECT_EQ(flow->install(std::nullopt, QStringLiteral("C:\\PROG"), QStringLiteral("11")),
              InstallOutcome::Aborted);
    EXPECT_EQ(order, (QStringList{"copy", "registration"}));
    EXPECT_EQ(texts().last(), tableText(614));
    EXPECT_EQ(ui.messages().last().helpContext, 500u);
    EXPECT_EQ(ui.statusText(StatusLine::Label2), tableText(613));
    EXPECT_TRUE(ui.mainWindowShown());
    EXPECT_FALSE(ui.statusShown());
    // The flag stays down after an abort. The second call below succeeds only because the install
    // raises it again itself.
    EXPECT_FALSE(environment.state.continueFlag.isSet());

    // The user presses Install again: everything runs from the start.
    order.clear();
    EXPECT_EQ(flow->install(std::nullopt, QStringLiteral("C:\\PROG"), QStringLiteral("11")),
              InstallOutcome::Completed);
    EXPECT_EQ(order, (QStringList{"copy", "registration", "initialization", "shell"}));
    EXPECT_EQ(texts().last(), tableText(612));
}

// A drive whose free space cannot be told has no shortage, however much the selection needs:
// also past 2 GiB, which the 64-bit sums reach.
TEST_F(FlowFixture, UnknownFreeSpaceFindsNoShortageForLargeSelections) {
    // The two entries add up to 4000000000 bytes, more than a signed 32-bit number holds, and
    // 4000000000 / 1024 = 3906250 exactly. They have no mask, so they count with an empty option
    // string.
    makeFlow("[FileCopy]\r\n1=(2000000000,[r]\\A.TXT,[t],A,0,Disk 1,0)\r\n"
             "2=(2000000000,[r]\\B.TXT,[t],B,0,Disk 1,0)\r\n");
    // With the folder already there, the install has no reason to ask about creating it.
    QDir().mkpath(root.driveC() + QStringLiteral("/PROG"));
    freeSpace.bytes.clear();
    const SpaceFigures figures =
        flow->recomputeDiskSpace(QStringLiteral("C:\\PROG"), QString(), UnknownFreeSpace::Reported);
    EXPECT_EQ(figureText(figures, &SpaceFigures::requiredKb), QStringLiteral("3906250"));
    // An unknown size is shown as 2147483647 / 1024 = 2097151. That is less than the 3906250
    // required, so comparing the two shown figures would find a shortage; the install must decide
    // by the size being unknown.
    EXPECT_EQ(figureText(figures, &SpaceFigures::freeKb), QStringLiteral("2097151"));
    EXPECT_EQ(flow->install(std::nullopt, QStringLiteral("C:\\PROG"), QString()), InstallOutcome::Completed);
    const QStringList shown = texts();
    // Once from the figures above and once from the check at install, which asks again on its own.
    EXPECT_EQ(shown.count(formatMessage(413, {"C"})), 2) << shown.join('|').toStdString();
    for (const QString& message : shown)
        EXPECT_FALSE(message.startsWith(QStringLiteral("Insufficient disk space"))) << message.toStdString();
}

TEST_F(FlowFixture, ShortageAndDirectoryQuestions) {
    makeFlow(TwoFiles);
    // Leaves 1 Kb free against the 2 Kb that 2500 bytes round down to, the smallest shortage that
    // a comparison in kilobytes can see.
    setFreeBytes(1024);
    // 621 defaults to No: the installation stops before anything runs.
    EXPECT_EQ(flow->install(std::nullopt, QStringLiteral("C:\\PROG"), QStringLiteral("11")),
              InstallOutcome::Refused);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, formatMessage(621, {"C", "1"}));
    EXPECT_EQ(ui.messages()[0].style, MessageStyle::YesNo | MessageStyle::SecondDefault);
    EXPECT_EQ(ui.messages()[0].helpContext, 700u);
    EXPECT_TRUE(order.isEmpty());

    // Yes to the shortage, No to creating the directory.
    ui.queueAnswer(ResultYes);
    ui.queueAnswer(ResultNo);
    EXPECT_EQ(flow->install(std::nullopt, QStringLiteral("C:\\PROG"), QStringLiteral("11")),
              InstallOutcome::Refused);
    EXPECT_EQ(ui.messages().last().text, formatMessage(632, {"C:\\PROG"}));
    EXPECT_FALSE(QFileInfo(root.driveC() + QStringLiteral("/PROG")).exists());
    EXPECT_TRUE(order.isEmpty());

    // A level that cannot be made: a file stands where the directory should be.
    testsupport::writeAll(root.driveC() + QStringLiteral("/FILE"), "x");
    // One answer is enough: it goes to the shortage, and the file in the way ends the attempt
    // before the question about creating the directory.
    ui.queueAnswer(ResultYes);
    EXPECT_EQ(flow->install(std::nullopt, QStringLiteral("C:\\FILE\\SUB"), QStringLiteral("11")),
              InstallOutcome::Refused);
    EXPECT_EQ(ui.messages().last().text, formatMessage(423, {"C:\\FILE\\SUB"}));
    EXPECT_TRUE(ui.messages().last().errorBox);
}

// A folder of the drive may be a mount point of a file system of its own: the free space is
// that of the deepest folder of the destination that exists (found without regard to case),
// shown and checked alike.
TEST_F(FlowFixture, FreeSpaceIsThatOfTheFileSystemTheDestinationLandsOn) {
    makeFlow(TwoFiles);
    // The host folder is spelled Prog while the destinations say PROG or prog, so the lookup has
    // to ignore case to find it.
    const QString mounted = root.driveC() + QStringLiteral("/Prog");
    QDir().mkpath(mounted);
    setFreeBytes(100 * 1024 * 1024);
    freeSpace.bytes[mounted] = 1024;
    struct Typed {
        const char* destination;
        const char* freeKb;
    };
    // NEW and APP do not exist, so C:\PROG\NEW\APP is measured at Prog and has 1 Kb.
    // C:\PROGRAMS\APP only begins with the same letters; it must be measured at the root, with
    // 104857600 / 1024 = 102400 Kb. Names are compared whole, not as text prefixes.
    const Typed typed[] = {
        {"C:\\ELSEWHERE", "102400"},   {"C:\\PROG\\NEW\\APP", "1"}, {"C:\\PROG", "1"},
        {"C:\\PROGRAMS\\APP", "102400"}, {"C:\\prog\\", "1"},
    };
    for (const Typed& t : typed) {
        const SpaceFigures figures =
            flow->recomputeDiskSpace(QString::fromUtf8(t.destination), QStringLiteral("11"), UnknownFreeSpace::Reported);
        EXPECT_EQ(figureText(figures, &SpaceFigures::freeKb), QString::fromUtf8(t.freeKb)) << t.destination;
    }
    // 1500 + 1000 bytes need 2 Kb on C:, the mounted folder has 1: the check at Install agrees.
    EXPECT_EQ(flow->install(std::nullopt, QStringLiteral("C:\\PROG\\NEW\\APP"), QStringLiteral("11")),
              InstallOutcome::Refused);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, formatMessage(621, {"C", "1"}));
    EXPECT_EQ(flow->install(std::nullopt, QStringLiteral("C:\\OTHER"), QStringLiteral("11")),
              InstallOutcome::Completed);
    // Still the one from the refused attempt: the second destination lies on the roomy file system
    // and raises no shortage.
    EXPECT_EQ(texts().filter(QStringLiteral("Insufficient disk space")).size(), 1);
}

TEST_F(FlowFixture, CancelInTheStatusDialogAborts) {
    makeFlow(TwoFiles);
    // The user answers Yes to 624 while the copy runs: the flag drops, later processes skip.
    copy->failNext = true;
    // The root of a drive is a valid destination and needs no directory made, so the run gets as
    // far as the copy.
    EXPECT_EQ(flow->install(std::nullopt, QStringLiteral("C:\\"), QStringLiteral("11")),
              InstallOutcome::Aborted);
    EXPECT_EQ(order, QStringList{"copy"});
}

TEST_F(InstallerFixture, UnattendedDestinationIsCutAsTheFieldCutsIt) {
    // The destination field takes 66 characters: a longer StartDestDir installs where the
    // window would, into its first 66 characters.
    const QByteArray start66 = "C:\\" + QByteArray(63, 'D');
    ASSERT_TRUE(start("[MainWindow]\r\nStartDestDir=" + start66 + "XYZ\r\n"));
    setFreeBytes(1 << 20);
    EXPECT_TRUE(runSilentInstall(*session, {}, [](const QString&) {}).complete());
    EXPECT_EQ(environment.state.destinationDirectory.toStdString(), start66.toStdString());
    EXPECT_TRUE(QFileInfo(root.driveC() + QLatin1Char('/') + QString(63, u'D')).isDir());
}

TEST_F(InstallerFixture, EnsureDirectoryKeepsTheCurrentDrive) {
    // The directory becomes the current one of its own drive; which drive is current stays.
    QDir().mkpath(root.root() + QStringLiteral("/d"));
    testsupport::writeAll(root.root() + QStringLiteral("/drives.ini"), "[Drives]\r\nD=d\r\n");
    // A map of its own, because the fixture's map was read before drives.ini was written and does
    // not know D:.
    platform::DriveMap withD = platform::DriveMap::fromEnvironment();
    ContinueFlag flag;
    flag.set();
    DirectoryCreator directories(withD, ui, flag, DirectoryWrites::Made);
    EXPECT_TRUE(directories.EnsureDirectory(QStringLiteral("D:\\APPS\\NEW\\"), AskFirst::No));
    EXPECT_TRUE(QFileInfo(root.root() + QStringLiteral("/d/APPS/NEW")).isDir());
    EXPECT_EQ(withD.currentDirectory(u'D'), QStringLiteral("\\APPS\\NEW"));
    EXPECT_EQ(withD.currentDrive(), QChar(u'C'));
}

TEST_F(InstallerFixture, NothingIsMadeOnADriveThatIsNotReady) {
    // D: names a folder that is gone, E: an empty mount point of a removable drive.
    QDir().mkpath(root.root() + QStringLiteral("/media/cdrom"));
    testsupport::writeAll(root.root() + QStringLiteral("/drives.ini"),
                          "[Drives]\r\nD=gone\r\nE=media/cdrom,removable\r\n");
    // Hides the fixture's map of the same name, which was built before drives.ini existed.
    platform::DriveMap drives = platform::DriveMap::fromEnvironment();
    ContinueFlag flag;
    flag.set();
    DirectoryCreator directories(drives, ui, flag, DirectoryWrites::Made);
    for (const QString& dir :
         {QStringLiteral("D:\\APPS\\NEW"), QStringLiteral("E:\\APPS"), QStringLiteral("E:\\")}) {
        SCOPED_TRACE(dir.toStdString());
        // Assigned in place, so the directory creator keeps reporting to the same object while its
        // message list starts empty for each path.
        ui = SilentInstallerUi();
        EXPECT_FALSE(directories.EnsureDirectory(dir, AskFirst::No));
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_EQ(ui.messages().first().text,
                  formatMessage(423, {dir.endsWith(u'\\') ? dir.chopped(1) : dir}));
    }
    EXPECT_FALSE(QFileInfo::exists(root.root() + QStringLiteral("/gone")));
    // Files made in an empty mount point would land on the disk beneath it and be hidden once a
    // medium is mounted, so the folder must remain empty.
    EXPECT_TRUE(QDir(root.root() + QStringLiteral("/media/cdrom")).isEmpty());
}

// A destination that is a file, or lies below one, cannot be made: no question whether to
// create it, but the failure at once.
TEST_F(InstallerFixture, AFileInTheWayFailsWithoutTheQuestion) {
    testsupport::writeAll(root.driveC() + QStringLiteral("/AFILE"), "data");
    platform::DriveMap drives = platform::DriveMap::fromEnvironment();
    ContinueFlag flag;
    flag.set();
    DirectoryCreator directories(drives, ui, flag, DirectoryWrites::Made);
    for (const QString& dir : {QStringLiteral("C:\\AFILE"), QStringLiteral("C:\\AFILE\\SUB\\DEEP")}) {
        SCOPED_TRACE(dir.toStdString());
        ui = SilentInstallerUi();
        EXPECT_FALSE(directories.EnsureDirectory(dir, AskFirst::Yes));
        // Asking is requested here, so a question would have shown up as a second message.
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_EQ(ui.messages().first().text, formatMessage(423, {dir}));
        // The note names the file that blocks the way, even when the destination lies two levels
        // below it, while the message names the whole destination.
        EXPECT_EQ(ui.notes(), QStringList{QStringLiteral("A file of that name is in the way: C:\\AFILE")});
    }
    EXPECT_EQ(testsupport::readAll(root.driveC() + QStringLiteral("/AFILE")), QByteArray("data"));
}

TEST_F(InstallerFixture, DebugModeCreatesNothing) {
    ASSERT_TRUE(start("[Basic]\r\nDebugMode=1\r\n"));
    session->createMainWindow();
    setFreeBytes(1 << 20);
    // Success is reported although nothing is made, so that a debug run can go through the later
    // steps.
    EXPECT_TRUE(session->directories().EnsureDirectory(QStringLiteral("C:\\NEW\\DIR"), AskFirst::No));
    EXPECT_FALSE(QFileInfo(root.driveC() + QStringLiteral("/NEW")).exists());
    // A root needs no creating, so no question comes up even when asking is requested.
    EXPECT_TRUE(session->directories().EnsureDirectory(QStringLiteral("C:\\"), AskFirst::Yes));
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(InstallerFixture, BadScriptsGiveDefaults) {
    // Covers bytes that are no text, entries far over the length limit, repeated keys and
    // sections, and unbalanced lists. The last script is given a length because it contains zero
    // bytes; at 32 it ends right after the last comma, without a line break.
    const QByteArray scripts[] = {
        QByteArray(20000, '\xfe'),
        "[MainWindow]\r\n1=(" + QByteArray(10000, 'o') + ",1)\r\nWindowText=" + QByteArray(10000, 'w') +
            "\r\n",
        "[MainWindow]\r\n1=(A,1)\r\n1=(B,0)\r\n2=(\xff\xfe\xc3,1)\r\n[MainWindow]\r\n3=(C,1)\r\n",
        QByteArray("\x00\x01[Basic]\x00\r\nShowDesktop=((((,,,,\r\n", 32),
    };
    for (const QByteArray& script : scripts) {
        ui = SilentInstallerUi();
        // The session was built on the environment, so it is dropped before the environment is
        // reset and read anew.
        session.reset();
        environment = InstallerEnvironment();
        ASSERT_TRUE(start(script));
        const MainWindowSettings settings = session->createMainWindow();
        EXPECT_LE(settings.options.size(), MaxOptions);
        EXPECT_LE(settings.windowText.size(), 400);
        setFreeBytes(1 << 20);
        const InstallOutcome outcome =
            session->flow().install(std::nullopt, QStringLiteral("C:\\PROG"), QString());
        // Reading such a script may leave the continue flag down, as an option that is too long
        // does. The install must still complete, because it raises the flag itself.
        EXPECT_EQ(outcome, InstallOutcome::Completed);
    }
}

} // namespace

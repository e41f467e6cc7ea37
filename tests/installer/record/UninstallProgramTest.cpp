// SPDX-License-Identifier: GPL-3.0-or-later
// Install, uninstall and dry run end to end: the program started as a separate process on a
// private drive root with a two-disk set, a program group and INI changes.
#include "platform/MimeAppsList.h"
#include "platform/ProfileFile.h"
#include "support/ProgramRun.h"
#include "support/SzddBytes.h"
#include "support/TempDriveRoot.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::ProgramRun;

// One file or folder of the tree: its bytes (none for a folder) and modification time.
struct TreeItem {
    bool folder = false;
    QByteArray bytes;
    QDateTime modified;
    bool operator==(const TreeItem&) const = default;
};
using Tree = QMap<QString, TreeItem>;

class UninstallProgramTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    QString runtimeDir = root.root() + QStringLiteral("/run");
    QString data = root.root() + QStringLiteral("/data");
    QString config = root.root() + QStringLiteral("/config");
    QString setup = root.driveC() + QStringLiteral("/SETUP");
    QString dest = root.driveC() + QStringLiteral("/PROG");
    QString winIni = root.driveC() + QStringLiteral("/WINDOWS/WIN.INI");
    QString pathOverride; // PATH for the programs when not empty

    void SetUp() override {
        QDir().mkpath(runtimeDir);
        QDir().mkpath(setup + QStringLiteral("/DISK2"));
        // As on any system the installer meets: its start-up makes them when missing.
        QDir().mkpath(root.driveC() + QStringLiteral("/WINDOWS/SYSTEM"));
        testsupport::writeAll(winIni, "[General]\r\nOld=1\r\n\r\n[Other]\r\nx=y\r\n");
        testsupport::writeAll(setup + QStringLiteral("/README.TXT"), "Read me first.\r\n");
        testsupport::writeAll(setup + QStringLiteral("/PROG.EX_"),
                              testsupport::szddLiterals(QByteArray(3000, 'p'), 'E'));
        testsupport::writeAll(setup + QStringLiteral("/DISK2/DATA.DAT"), QByteArray(5000, 'd'));
    }

    void writeScript(const QByteArray& fileCopy) {
        testsupport::writeAll(setup + QStringLiteral("/INSTALL.INF"),
                              "[Basic]\r\nShowHelp=0\r\n"
                              "[MainWindow]\r\nStartDestDir=C:\\PROG\r\n"
                              "[FileCopy]\r\n" +
                                  fileCopy +
                                  "[IniModifications]\r\n1=(WIN.INI,General,Old,2)\r\n"
                                  "2=(WIN.INI,General,Added,[t])\r\n3=(KALVORA3.INI,Paths,Home,[t])\r\n"
                                  "[PMOptions]\r\nPMGroup=(Test Group)\r\n"
                                  "1=(C:\\PROG\\README.TXT,Read me)\r\n2=(C:\\PROG\\PROG.EXE,Program)\r\n");
    }
    void writeTwoDiskSet() {
        writeScript("1=(16,[r]\\README.TXT,[t],Readme,0,Disk 1,)\r\n"
                    "2=(3000,[r]\\PROG.EX_,[t],Program,0,Disk 1,)\r\n"
                    "3=(5000,[r]\\DISK2\\DATA.DAT,[t]\\DATA,Data,0,Disk 2,)\r\n");
    }

    // A program, the registration file that associates its logs with it, and the sections given.
    void writeRegistrationSet(const QByteArray& moreSections = {}) {
        testsupport::writeAll(setup + QStringLiteral("/KALVORA.REG"),
                              "REGEDIT\r\nHKEY_CLASSES_ROOT\\.klv = KalvoraLog\r\n"
                              "HKEY_CLASSES_ROOT\\KalvoraLog = Kalvora log\r\n"
                              "HKEY_CLASSES_ROOT\\KalvoraLog\\shell\\open\\command = [t]\\PROG.EXE %1\r\n");
        testsupport::writeAll(setup + QStringLiteral("/INSTALL.INF"),
                              "[Basic]\r\nShowHelp=0\r\n[MainWindow]\r\nStartDestDir=C:\\PROG\r\n"
                              "[FileCopy]\r\n1=(200,[r]\\KALVORA.REG,[t],Registration,0,,)\r\n"
                              "2=(3000,[r]\\PROG.EX_,[t],Program,0,,)\r\n"
                              "[RegistrationFiles]\r\n1=([t]\\KALVORA.REG)\r\n" +
                                  moreSections);
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DOSDRIVES"), root.root());
        env.insert(QStringLiteral("TMPDIR"), root.tempDir());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        env.remove(QStringLiteral("DISPLAY"));
        if (!pathOverride.isEmpty())
            env.insert(QStringLiteral("PATH"), pathOverride);
        return env;
    }

    ProgramRun run(const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(INSTALL_PROGRAM), arguments);
        return testsupport::finishProgram(process);
    }
    ProgramRun install(const QStringList& more = {}) {
        return run(QStringList{QStringLiteral("--silent")} + more +
                   QStringList{QStringLiteral("C:\\SETUP\\")});
    }
    ProgramRun uninstall() {
        return run({QStringLiteral("--uninstall"), QStringLiteral("C:\\PROG"), QStringLiteral("--silent")});
    }

    // Everything under the drive root but the runtime and temporary folders, which are no drive.
    Tree tree() const {
        Tree items;
        QDirIterator it(root.root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            const QString relative = QDir(root.root()).relativeFilePath(info.filePath());
            if (relative.startsWith(QLatin1String("run")) || relative.startsWith(QLatin1String("tmp")))
                continue;
            items[relative] = {info.isDir(),
                               info.isDir() ? QByteArray() : testsupport::readAll(info.filePath()),
                               info.lastModified()};
        }
        return items;
    }
    // What an uninstall restores is content: files put back and folders emptied again have
    // new times.
    static Tree withoutTimes(Tree items) {
        for (TreeItem& item : items)
            item.modified = {};
        return items;
    }
    static std::string differences(const Tree& before, const Tree& after) {
        QStringList changed;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!after.contains(it.key()))
                changed << QStringLiteral("gone: ") + it.key();
            else if (!(after[it.key()] == it.value()))
                changed << QStringLiteral("changed: ") + it.key();
        }
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (!before.contains(it.key()))
                changed << QStringLiteral("new: ") + it.key();
        }
        return changed.join(QLatin1Char('\n')).toStdString();
    }
    QByteArray record() const { return testsupport::readAll(dest + QStringLiteral("/INSTALL.LOG")); }
    // The DOS paths of the record's file lines.
    QStringList recordedFiles() const {
        QStringList files;
        for (const QByteArray& line : record().split('\n')) {
            if (line.startsWith("file\t"))
                files << QString::fromUtf8(line.split('\t').value(1));
        }
        return files;
    }
};

// "src -> dest" of each file a listing names with one of the words.
QSet<QString> copiedPairs(const QString& text, const QString& pattern) {
    QSet<QString> pairs;
    static const QRegularExpression pair(QStringLiteral("(\\S+ -> [^,]+),"));
    const QRegularExpression line(pattern);
    for (const QString& row : text.split(QLatin1Char('\n'))) {
        if (!line.match(row).hasMatch())
            continue;
        const QRegularExpressionMatch m = pair.match(row);
        if (m.hasMatch())
            pairs.insert(m.captured(1));
    }
    return pairs;
}

TEST_F(UninstallProgramTest, UninstallPutsTheTreeMenuAndIniBackExceptAnEditedFile) {
    writeTwoDiskSet();
    const Tree before = tree();
    const ProgramRun installed = install();
    ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
    ASSERT_EQ(testsupport::readAll(dest + QStringLiteral("/PROG.EXE")), QByteArray(3000, 'p'));
    ASSERT_TRUE(QFileInfo::exists(data + QStringLiteral("/applications/ostrel-test_group-read_me.desktop")));
    ASSERT_EQ(testsupport::readAll(winIni),
              QByteArray("[General]\r\nOld=2\r\nAdded=C:\\PROG\r\n\r\n[Other]\r\nx=y\r\n"));
    EXPECT_EQ(recordedFiles(),
              (QStringList{QStringLiteral("C:\\PROG\\README.TXT"), QStringLiteral("C:\\PROG\\PROG.EXE"),
                           QStringLiteral("C:\\PROG\\DATA\\DATA.DAT")}));

    testsupport::writeAll(dest + QStringLiteral("/README.TXT"), "My own notes.\r\n");
    const Tree edited = tree();
    const ProgramRun removed = uninstall();
    EXPECT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    EXPECT_TRUE(
        removed.err.contains(QStringLiteral("Kept, changed since the installation: C:\\PROG\\README.TXT")))
        << removed.err.toStdString();
    EXPECT_TRUE(removed.err.contains(QStringLiteral("Outcome: uninstallation complete")));

    // What is left is the tree as it was, with the edited file (and its folder) kept.
    Tree expected = before;
    expected[QStringLiteral("c/PROG")] = edited[QStringLiteral("c/PROG")];
    expected[QStringLiteral("c/PROG/README.TXT")] = edited[QStringLiteral("c/PROG/README.TXT")];
    EXPECT_EQ(differences(withoutTimes(expected), withoutTimes(tree())), "");
    EXPECT_EQ(testsupport::readAll(winIni), before[QStringLiteral("c/WINDOWS/WIN.INI")].bytes);
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/applications")));
}

// The user's mimeapps.list as desktop tools write it comes back byte for byte: a default the
// installation replaced, a section it added to a file without one, CR LF lines, no last line end.
TEST_F(UninstallProgramTest, UninstallTakesTheRegistrationMergeBackAndRemovesTheRewrittenFile) {
    writeRegistrationSet();
    // Keys and defaults from before the installation: one of each is overwritten, one not.
    const QString database = root.driveC() + QStringLiteral("/WINDOWS/REG.DAT");
    testsupport::writeAll(database,
                          "HKEY_CLASSES_ROOT\\.klv = OldViewer\r\nHKEY_CLASSES_ROOT\\.txt = txtfile\r\n");
    const QString mimeapps = config + QStringLiteral("/mimeapps.list");
    const QByteArray lists[] = {
        "[Default Applications]\ntext/plain=editor.desktop;\n"
        "application/x-ostrel-kalvoralog=viewer.desktop;\n\n[Added Associations]\n",
        "[Added Associations]\r\ntext/plain=gedit.desktop;\r\n",
        "[Default Applications]\r\ntext/plain=editor.desktop;\r\n\r\n[Removed Associations]\r\n",
        "[Default Applications]\ntext/plain=editor.desktop;",
        "[Added Associations]\ntext/plain=gedit.desktop;",
    };
    // No MIME database tool on the path: what it would build is no part of the installation.
    QDir().mkpath(root.root() + QStringLiteral("/bin"));
    pathOverride = root.root() + QStringLiteral("/bin");
    for (const QByteArray& list : lists) {
        SCOPED_TRACE(list.toStdString());
        testsupport::writeAll(mimeapps, list);
        const Tree before = tree();
        const ProgramRun installed = install();
        ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
        ASSERT_TRUE(
            testsupport::readAll(dest + QStringLiteral("/KALVORA.REG")).contains("C:\\PROG\\PROG.EXE %1"));
        ASSERT_TRUE(testsupport::readAll(database).contains("HKEY_CLASSES_ROOT\\.klv = KalvoraLog"));
        ASSERT_EQ(platform::defaultApplication(mimeapps, QStringLiteral("application/x-ostrel-kalvoralog")),
                  QStringLiteral("ostrel-kalvoralog.desktop;"));
        ASSERT_TRUE(QFileInfo::exists(data + QStringLiteral("/mime/packages/ostrel-kalvoralog.xml")));
        ASSERT_TRUE(QFileInfo::exists(data + QStringLiteral("/applications/ostrel-kalvoralog.desktop")));

        const ProgramRun removed = uninstall();
        EXPECT_EQ(removed.exitCode, 0) << removed.err.toStdString();
        EXPECT_FALSE(removed.err.contains(QStringLiteral("Kept"))) << removed.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dest)) << removed.err.toStdString();
        EXPECT_EQ(testsupport::readAll(mimeapps).toStdString(), list.toStdString());
        EXPECT_EQ(differences(withoutTimes(before), withoutTimes(tree())), "");
    }
}

// A signal that stops an uninstall says the uninstallation is not complete, and the next run
// finishes it. It comes while the uninstall waits for the MIME rebuild, which here waits for it.
TEST_F(UninstallProgramTest, AStoppedUninstallSaysSoAndTheNextRunFinishesIt) {
    writeRegistrationSet();
    const QString bin = root.root() + QStringLiteral("/bin");
    const QString waiting = root.tempDir() + QStringLiteral("/rebuild-waits");
    const QString started = root.tempDir() + QStringLiteral("/rebuild-started");
    QDir().mkpath(bin);
    // PATH is this folder alone: the script names its one outside program in full.
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    ASSERT_FALSE(sleep.isEmpty());
    testsupport::writeAll(bin + QStringLiteral("/update-mime-database"),
                          QStringLiteral("#!/bin/sh\n[ -e '%1' ] || exit 0\necho $$ > '%2'\nexec '%3' 30\n")
                              .arg(waiting, started, sleep)
                              .toUtf8());
    QFile::setPermissions(bin + QStringLiteral("/update-mime-database"),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    pathOverride = bin;
    const Tree before = tree();
    ASSERT_EQ(install().exitCode, 0);

    testsupport::writeAll(waiting, "");
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral(INSTALL_PROGRAM),
                  {QStringLiteral("--uninstall"), QStringLiteral("C:\\PROG"), QStringLiteral("--silent")});
    ASSERT_TRUE(process.waitForStarted());
    QDeadlineTimer deadline(30000);
    while (testsupport::readAll(started).isEmpty() && !deadline.hasExpired())
        QThread::msleep(20);
    const pid_t rebuild = pid_t(testsupport::readAll(started).trimmed().toInt());
    ASSERT_GT(rebuild, 0);
    ::kill(pid_t(process.processId()), SIGTERM);
    const ProgramRun stopped = testsupport::finishProgram(process);
    ::kill(rebuild, SIGKILL);
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_TRUE(stopped.err.endsWith(
        QStringLiteral("install: stopped by SIGTERM; uninstallation not complete (run it again to finish it)\n")))
        << stopped.err.toStdString();

    QFile::remove(waiting);
    QFile::remove(started);
    const ProgramRun finished = uninstall();
    EXPECT_EQ(finished.exitCode, 0) << finished.err.toStdString();
    EXPECT_EQ(differences(withoutTimes(before), withoutTimes(tree())), "");
}

// DEST may be a host path, as SOURCE may, with or without its trailing slash: the folder the
// shell completes is the installation's, not a DOS path below the current directory.
TEST_F(UninstallProgramTest, DestinationMayBeAHostPath) {
    writeTwoDiskSet();
    for (const QString& typed : {dest, dest + QLatin1Char('/')}) {
        const ProgramRun installed = install();
        ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
        const ProgramRun removed = run({QStringLiteral("--uninstall"), typed, QStringLiteral("--silent")});
        EXPECT_EQ(removed.exitCode, 0) << typed.toStdString() << "\n" << removed.err.toStdString();
        EXPECT_TRUE(removed.err.contains(QStringLiteral("Uninstalling what %1/INSTALL.LOG lists").arg(dest)))
            << removed.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dest)) << typed.toStdString();
    }
}

// A section that was there before, without keys, is there again after: the file as it was.
TEST_F(UninstallProgramTest, UninstallKeepsASectionHeaderThatWasThereBefore) {
    writeTwoDiskSet();
    const QString kalvoraIni = root.driveC() + QStringLiteral("/WINDOWS/KALVORA3.INI");
    const QByteArray before = "[Paths]\r\n\r\n[Other]\r\nk=1\r\n";
    testsupport::writeAll(kalvoraIni, before);
    const ProgramRun installed = install();
    ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
    ASSERT_EQ(testsupport::readAll(kalvoraIni),
              QByteArray("[Paths]\r\nHome=C:\\PROG\r\n\r\n[Other]\r\nk=1\r\n"));
    const ProgramRun removed = uninstall();
    EXPECT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    EXPECT_EQ(testsupport::readAll(kalvoraIni), before);
}

// INI files as other tools write them: uninstall gives back every byte, the blanks and quotes
// around a value the installation changed and a missing last line end included.
TEST_F(UninstallProgramTest, UninstallGivesBackIniFilesOtherToolsWroteByteForByte) {
    writeTwoDiskSet();
    const QString kalvoraIni = root.driveC() + QStringLiteral("/WINDOWS/KALVORA3.INI");
    struct Row {
        const char* name;
        QByteArray winIni;
        QByteArray kalvoraIni;
        const char* oldValue; // [General] Old as the user's file gives it
    };
    const Row rows[] = {
        {"blanks around the equals sign and the value", "[General]\nOld = 1 \n; note\n# other note\n",
         "[Paths]\r\nOther=x\r\n", "1"},
        {"quoted value with blanks inside", "[General]\r\n  Old=\"  1  \"\r\n", "[Other]\r\nk=1\r\n",
         "  1  "},
        {"no last line end, byte-order mark", "\xEF\xBB\xBF[General]\nOld=1\n[Other]\nx=y",
         "[Paths]\nOther=x", "1"},
        {"duplicate sections, mixed line ends", "[General]\r\nOld =1\n[Other]\r\n[general]\nOld=9",
         "; only a comment", "1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::writeAll(winIni, row.winIni);
        testsupport::writeAll(kalvoraIni, row.kalvoraIni);
        const ProgramRun installed = install();
        ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
        ASSERT_EQ(platform::ProfileFile(winIni).readString("General", "Old", {}), "2");
        ASSERT_EQ(platform::ProfileFile(kalvoraIni).readString("Paths", "Home", {}), "C:\\PROG");
        const ProgramRun removed = uninstall();
        EXPECT_EQ(removed.exitCode, 0) << removed.err.toStdString();
        EXPECT_EQ(testsupport::readAll(winIni).toStdString(), row.winIni.toStdString());
        EXPECT_EQ(testsupport::readAll(kalvoraIni).toStdString(), row.kalvoraIni.toStdString());
        EXPECT_EQ(platform::ProfileFile(winIni).readString("General", "Old", {}).toStdString(), row.oldValue);
    }
}

TEST_F(UninstallProgramTest, DryRunWritesNothingAndListsWhatTheInstallationCopies) {
    writeTwoDiskSet();
    const Tree before = tree();
    const ProgramRun dry = install({QStringLiteral("--dry-run")});
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    EXPECT_EQ(differences(before, tree()), "");
    EXPECT_TRUE(dry.out.contains(QStringLiteral("Disk space needed: ")));
    EXPECT_TRUE(dry.out.contains(QStringLiteral("would write 3 files, 8016 bytes"))) << dry.out.toStdString();
    EXPECT_TRUE(dry.out.contains(QStringLiteral("expand C:\\SETUP\\PROG.EX_ -> C:\\PROG\\PROG.EXE")))
        << dry.out.toStdString();

    const ProgramRun real = install();
    ASSERT_EQ(real.exitCode, 0) << real.err.toStdString();
    const QSet<QString> listed = copiedPairs(dry.out, QStringLiteral("^(copy|expand) "));
    EXPECT_EQ(listed.size(), 3);
    EXPECT_EQ(listed, copiedPairs(real.err, QStringLiteral(", copied$")));

    // Over the installed files, the dry run tells what it would keep.
    const ProgramRun again = install({QStringLiteral("--dry-run")});
    EXPECT_TRUE(again.out.contains(QStringLiteral("replacing the file there"))) << again.out.toStdString();
}

TEST_F(UninstallProgramTest, AnAbortedInstallationsRecordListsWhatItInstalledAndUninstallRemovesIt) {
    // The second disk is not there: the installation stops at its file.
    QFile::remove(setup + QStringLiteral("/DISK2/DATA.DAT"));
    writeTwoDiskSet();
    const Tree before = tree();
    const ProgramRun aborted = install();
    EXPECT_EQ(aborted.exitCode, 1);
    EXPECT_EQ(recordedFiles(),
              (QStringList{QStringLiteral("C:\\PROG\\README.TXT"), QStringLiteral("C:\\PROG\\PROG.EXE")}));
    // The data folder was made for the missing file; the INI file and the menu were never reached.
    EXPECT_FALSE(record().contains("ini\t"));

    const ProgramRun removed = uninstall();
    EXPECT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dest));
    EXPECT_EQ(differences(withoutTimes(before), withoutTimes(tree())), "");
}

TEST_F(UninstallProgramTest, AnInstallationRepeatedOverItselfIsStillUninstalledWhole) {
    testsupport::writeAll(root.driveC() + QStringLiteral("/WINDOWS/SYSTEM/SHARED.DLL"), "old shared");
    testsupport::writeAll(setup + QStringLiteral("/SHARED.DLL"), "new shared");
    writeScript("1=(16,[r]\\README.TXT,[t],Readme,1,Disk 1,)\r\n"
                "2=(10,[r]\\SHARED.DLL,[s],Shared,1,Disk 1,)\r\n");
    ASSERT_EQ(install().exitCode, 0);
    const ProgramRun second = install();
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    // The second run replaced what the first brought new: still its own, so it goes. The file
    // that replaced the system's own is kept.
    const ProgramRun removed = uninstall();
    EXPECT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dest)) << removed.err.toStdString();
    EXPECT_TRUE(removed.err.contains(QStringLiteral(
        "Kept, it replaced an earlier file that cannot come back: C:\\WINDOWS\\SYSTEM\\SHARED.DLL")))
        << removed.err.toStdString();
    EXPECT_TRUE(removed.err.contains(QStringLiteral("cannot come back (there is no backup):")));
    EXPECT_EQ(testsupport::readAll(root.driveC() + QStringLiteral("/WINDOWS/WIN.INI")),
              QByteArray("[General]\r\nOld=1\r\n\r\n[Other]\r\nx=y\r\n"));
}

// The same set installed into two folders: the second's menu entry replaced the first's. Each
// uninstall takes away the menu entry whose program it removes, so that no entry is left that
// starts a program no longer there; newest first, the machine is back where it started.
TEST_F(UninstallProgramTest, TwoInstallationsIntoTwoFoldersLeaveNoMenuEntryForAProgramThatIsGone) {
    testsupport::writeAll(setup + QStringLiteral("/INSTALL.INF"),
                          "[MainWindow]\r\nStartDestDir=C:\\PROG\r\n"
                          "[FileCopy]\r\n1=(3000,[r]\\PROG.EX_,[t],Program,0,,)\r\n"
                          "[PMOptions]\r\nPMGroup=(Test Group)\r\n1=([t]\\PROG.EXE,Program)\r\n");
    const QString entries = data + QStringLiteral("/applications");
    struct Row {
        const char* name;
        QStringList order; // of the uninstalls
        bool treeAsBefore;
    };
    const Row rows[] = {
        {"newest first", {QStringLiteral("C:\\OTHER"), QStringLiteral("C:\\PROG")}, true},
        {"oldest first", {QStringLiteral("C:\\PROG"), QStringLiteral("C:\\OTHER")}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Tree before = tree();
        ASSERT_EQ(install().exitCode, 0);
        const ProgramRun second = install({QStringLiteral("--dest"), QStringLiteral("C:\\OTHER")});
        ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
        for (const QString& folder : row.order) {
            const ProgramRun removed = run({QStringLiteral("--uninstall"), folder, QStringLiteral("--silent")});
            EXPECT_EQ(removed.exitCode, 0) << removed.err.toStdString();
        }
        EXPECT_EQ(QDir(entries).entryList({QStringLiteral("*.desktop")}, QDir::Files), QStringList());
        if (row.treeAsBefore)
            EXPECT_EQ(differences(withoutTimes(before), withoutTimes(tree())), "");
        // The folders the first installation made for the menu cannot go while the second's
        // entry is in them; they are empty now.
        QDir(data).removeRecursively();
        QDir(config).removeRecursively();
    }
}

// The set with a registration file, INI values and a program group, installed twice into the
// same place and then uninstalled: the second run's menu files, desktop entries and MIME package
// replace what the first made, which is the installation's own still. The MIME database is
// built by the host's update-mime-database, as on a user's machine.
class RepeatedInstallTest : public UninstallProgramTest {
protected:
    QString menuFile = config + QStringLiteral("/menus/applications-merged/ostrel-test_group.menu");

    void SetUp() override {
        UninstallProgramTest::SetUp();
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
            << "update-mime-database (shared-mime-info, installed by scripts/setup.sh) is needed";
        writeRegistrationSet("[IniModifications]\r\n1=(WIN.INI,General,Old,2)\r\n"
                             "2=(KALVORA3.INI,Paths,Home,[t])\r\n"
                             "[PMOptions]\r\nPMGroup=(Test Group)\r\n1=(C:\\PROG\\PROG.EXE,Program)\r\n");
    }
    // Installs twice, then uninstalls; the uninstall's run.
    ProgramRun installTwiceAndUninstall() {
        for (int run = 1; run <= 2; ++run) {
            const ProgramRun installed = install();
            EXPECT_EQ(installed.exitCode, 0) << installed.err.toStdString();
        }
        EXPECT_TRUE(testsupport::readAll(data + QStringLiteral("/mime/globs2")).contains("*.klv"));
        EXPECT_TRUE(QFileInfo::exists(menuFile));
        EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/applications/ostrel-kalvoralog.desktop")));
        return uninstall();
    }
};

TEST_F(RepeatedInstallTest, TheMachineIsBackWhereItStarted) {
    const Tree before = tree();
    const ProgramRun removed = installTwiceAndUninstall();
    EXPECT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    EXPECT_FALSE(removed.err.contains(QStringLiteral("Kept"))) << removed.err.toStdString();
    // The MIME folder the installation made goes whole, with the database built in it.
    EXPECT_EQ(differences(withoutTimes(before), withoutTimes(tree())), "");
}

// A user with a MIME database of their own and a menu file of the group's name before the
// first installation: the database is rebuilt to what it was, and the menu file is kept (with
// no backup of its earlier bytes, it is listed as replaced).
TEST_F(RepeatedInstallTest, TheUsersOwnMimeDatabaseIsRebuiltAndTheirMenuFileKept) {
    testsupport::writeAll(data + QStringLiteral("/mime/packages/user-notes.xml"),
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"text/x-user-notes\">\n    <comment>Notes</comment>\n"
                          "    <glob pattern=\"*.notes\"/>\n  </mime-type>\n</mime-info>\n");
    ASSERT_EQ(QProcess::execute(QStringLiteral("update-mime-database"), {data + QStringLiteral("/mime")}), 0);
    testsupport::writeAll(menuFile, "<Menu>the user's own</Menu>\n");
    const Tree before = tree();
    const ProgramRun removed = installTwiceAndUninstall();
    EXPECT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    EXPECT_TRUE(removed.err.contains(
        QStringLiteral("Kept, it replaced an earlier file that cannot come back: ") + menuFile))
        << removed.err.toStdString();
    Tree expected = before;
    const QString menuKey = QDir(root.root()).relativeFilePath(menuFile);
    expected[menuKey] = tree()[menuKey];
    EXPECT_EQ(differences(withoutTimes(expected), withoutTimes(tree())), "");
}

TEST_F(UninstallProgramTest, AFileOfTheRecordsNameThatIsNoRecordIsLeftAlone) {
    writeTwoDiskSet();
    QDir().mkpath(dest);
    testsupport::writeAll(dest + QStringLiteral("/INSTALL.LOG"), "the program's own log\n");
    const ProgramRun installed = install();
    EXPECT_EQ(installed.exitCode, 0) << installed.err.toStdString();
    EXPECT_EQ(record(), QByteArray("the program's own log\n"));
    EXPECT_TRUE(installed.err.contains(QStringLiteral("No installation record is written to")))
        << installed.err.toStdString();
}

TEST_F(UninstallProgramTest, UninstallWithoutARecordChangesNothingAndSaysSo) {
    QDir().mkpath(dest);
    const ProgramRun result = uninstall();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("No installation record"))) << result.err.toStdString();
    testsupport::writeAll(dest + QStringLiteral("/INSTALL.LOG"), "install-record\t1\nrm\t-rf\n");
    const ProgramRun broken = uninstall();
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_TRUE(broken.err.contains(QStringLiteral("line 2: unknown kind \"rm\"")))
        << broken.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dest + QStringLiteral("/INSTALL.LOG")));
}

// Installs and uninstalls ended by SIGKILL or SIGTERM at random moments: whatever the moment,
// the record covers every file the installation left, the next run leaves no temporary, and an
// uninstall (itself killed or not) brings the machine back to its start. KILL_ROUNDS in the
// environment sets the kills of each signal (a few here; a long measurement by hand:
// KILL_ROUNDS=130).
class InterruptedInstallTest : public UninstallProgramTest {
protected:
    static constexpr int SmallFiles = 40;
    static constexpr int DefaultRounds = 12;

    void SetUp() override {
        UninstallProgramTest::SetUp();
        QByteArray copy = "[Basic]\r\nShowHelp=0\r\n[MainWindow]\r\nStartDestDir=C:\\PROG\r\n[FileCopy]\r\n";
        for (int i = 1; i <= SmallFiles; ++i) {
            const QByteArray name = "F" + QByteArray::number(i) + ".DAT";
            testsupport::writeAll(setup + u'/' + QString::fromLatin1(name),
                                  QByteArray(3000 + i, char('a' + i % 26)));
            // Every fourth file in a folder of its own below the destination.
            copy += QByteArray::number(i) + "=(4000,[r]\\" + name + (i % 4 == 0 ? ",[t]\\DATA" : ",[t]") +
                    ",,1,,)\r\n";
        }
        testsupport::writeAll(setup + QStringLiteral("/BIG.DAT"), QByteArray(16 << 20, 'b'));
        copy += QByteArray::number(SmallFiles + 1) + "=(16777216,[r]\\BIG.DAT,[t],,1,,)\r\n";
        testsupport::writeAll(setup + QStringLiteral("/INSTALL.INF"), copy);
    }

    static QStringList installArguments() {
        return {QStringLiteral("--silent"), QStringLiteral("C:\\SETUP\\")};
    }
    static QStringList uninstallArguments() {
        return {QStringLiteral("--uninstall"), QStringLiteral("C:\\PROG"), QStringLiteral("--silent")};
    }

    // How long a whole run takes, in microseconds.
    qint64 duration(const QStringList& arguments) {
        QElapsedTimer timer;
        timer.start();
        run(arguments);
        return timer.nsecsElapsed() / 1000;
    }
    // Starts the program and sends it the signal after a random part of span.
    void runAndKill(const QStringList& arguments, int signal, qint64 span) {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(INSTALL_PROGRAM), arguments);
        ASSERT_TRUE(process.waitForStarted());
        QThread::usleep(unsigned(QRandomGenerator::global()->bounded(span)));
        ::kill(pid_t(process.processId()), signal);
        process.waitForFinished(60000);
    }

    // What on disk under the destination the record does not name: files not in a "file" or
    // "temp" line, folders not in a "dir" line.
    QStringList uncovered() const {
        if (!QFileInfo::exists(dest))
            return {};
        QSet<QString> covered{QStringLiteral("INSTALL.LOG")};
        for (const QByteArray& line : record().split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() < 2 || !fields[1].startsWith("C:\\PROG"))
                continue;
            const QString path = QString::fromUtf8(fields[1].mid(8)).replace(u'\\', u'/');
            const QString relative = path.startsWith(u'/') ? path.mid(1) : path;
            const QString folder = QFileInfo(relative).path();
            if (fields[0] == "file" || fields[0] == "dir")
                covered.insert(relative.isEmpty() ? QStringLiteral(".") : relative);
            else if (fields[0] == "temp" && fields.size() == 3)
                covered.insert((folder == u"." ? QString() : folder + u'/') + QString::fromUtf8(fields[2]));
        }
        QStringList stray;
        if (!covered.contains(QStringLiteral(".")))
            stray << QStringLiteral("C:\\PROG itself");
        QDirIterator it(dest, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relative = QDir(dest).relativeFilePath(it.next());
            if (!covered.contains(relative))
                stray << relative;
        }
        return stray;
    }

    // Temporaries anywhere: the copies beside installed files, and the installer's in $TMPDIR.
    QStringList temporaries() const {
        QStringList found;
        QDirIterator it(root.root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            const QString relative = QDir(root.root()).relativeFilePath(info.filePath());
            if (!relative.startsWith(QLatin1String("run/")) &&
                (relative.startsWith(QLatin1String("tmp/")) || info.fileName().startsWith(u'.')))
                found << relative;
        }
        return found;
    }

    static int rounds() {
        const int asked = qEnvironmentVariableIntValue("KILL_ROUNDS");
        return asked > 0 ? asked : DefaultRounds;
    }
};

TEST_F(InterruptedInstallTest, AKillAtAnyMomentLeavesNothingTheRecordAndTheNextRunDoNotCover) {
    const Tree start = withoutTimes(tree());
    const qint64 installSpan = duration(installArguments());
    const qint64 uninstallSpan = duration(uninstallArguments());
    ASSERT_EQ(differences(start, withoutTimes(tree())), "") << "a whole install and uninstall";

    struct Tally {
        int uncovered = 0;
        int temporariesLeft = 0;
        int notRestored = 0;
    };
    QMap<int, Tally> tallies;
    for (int round = 0; round < 2 * rounds(); ++round) {
        const int signal = round % 2 == 0 ? SIGKILL : SIGTERM;
        Tally& tally = tallies[signal];
        runAndKill(installArguments(), signal, installSpan);
        const QStringList stray = uncovered();
        tally.uncovered += !stray.isEmpty();
        EXPECT_TRUE(stray.isEmpty()) << "round " << round << ": " << stray.join(u' ').toStdString();
        // Every third round a second installation runs first (and finishes what the killed one
        // left); in half the rounds, of either signal, a killed uninstall comes before the last.
        if (round % 3 == 0) {
            EXPECT_EQ(run(installArguments()).exitCode, 0);
            const QStringList left = temporaries();
            tally.temporariesLeft += !left.isEmpty();
            EXPECT_TRUE(left.isEmpty()) << "round " << round << ": " << left.join(u' ').toStdString();
        }
        if (round % 4 >= 2)
            runAndKill(uninstallArguments(), signal, uninstallSpan);
        run(uninstallArguments());
        const QStringList left = temporaries();
        tally.temporariesLeft += !left.isEmpty();
        EXPECT_TRUE(left.isEmpty()) << "round " << round << ": " << left.join(u' ').toStdString();
        const std::string changed = differences(start, withoutTimes(tree()));
        tally.notRestored += !changed.empty();
        EXPECT_EQ(changed, "") << "round " << round;
        if (!changed.empty())
            break;
    }
    for (auto it = tallies.cbegin(); it != tallies.cend(); ++it)
        std::printf("%s, %d kills: files not covered %d, runs leaving temporaries %d, not back to start %d\n",
                    it.key() == SIGKILL ? "SIGKILL" : "SIGTERM", rounds(), it->uncovered, it->temporariesLeft,
                    it->notRestored);
}

// A record someone else could have written is refused whole; a record of one's own that names
// files elsewhere has those entries refused. Either way the run says so and exits 1.
TEST_F(UninstallProgramTest, AHostileRecordChangesNothingOutsideWhatTheInstallationWrote) {
    const QString outside = root.root() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    QDir().mkpath(dest);
    testsupport::writeAll(outside + QStringLiteral("/victim.txt"), "someone's");
    testsupport::writeAll(outside + QStringLiteral("/OTHER.INI"), "[S]\r\nk=v\r\n");
    testsupport::writeAll(dest + QStringLiteral("/A.TXT"), "ours");
    const QByteArray victimSum = QCryptographicHash::hash("someone's", QCryptographicHash::Sha256).toHex();
    const QByteArray oursSum = QCryptographicHash::hash("ours", QCryptographicHash::Sha256).toHex();
    const QByteArray z = "Z:" + QString(outside).replace(QLatin1Char('/'), QLatin1Char('\\')).toUtf8();
    const QByteArray hostile = "install-record\t1\n"
                               "file\tC:\\PROG\\A.TXT\t4\t" +
                               oursSum +
                               "\tnew\n"
                               "file\t" +
                               z + "\\victim.txt\t9\t" + victimSum +
                               "\tnew\n"
                               "menu\t" +
                               outside.toUtf8() + "/victim.txt\t9\t" + victimSum +
                               "\tnew\n"
                               "ini\t" +
                               z + "\\OTHER.INI\tS\tk\tv\tnofile\n";
    const QString record = dest + QStringLiteral("/INSTALL.LOG");
    const auto expectUntouched = [&] {
        EXPECT_EQ(testsupport::readAll(outside + QStringLiteral("/victim.txt")), QByteArray("someone's"));
        EXPECT_EQ(testsupport::readAll(outside + QStringLiteral("/OTHER.INI")), QByteArray("[S]\r\nk=v\r\n"));
    };

    testsupport::writeAll(record, hostile);
    ASSERT_EQ(::chmod(QFile::encodeName(record).constData(), 0666), 0);
    const ProgramRun writable = uninstall();
    EXPECT_EQ(writable.exitCode, 1);
    EXPECT_TRUE(writable.err.contains(QStringLiteral("is not trusted: INSTALL.LOG is writable by other users "
                                                     "(mode 0666)")))
        << writable.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dest + QStringLiteral("/A.TXT")));
    expectUntouched();

    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(record).constData(), 0644), 0);
        ASSERT_EQ(::chown(QFile::encodeName(record).constData(), 4242, 4242), 0);
        const ProgramRun foreign = uninstall();
        EXPECT_EQ(foreign.exitCode, 1);
        EXPECT_TRUE(
            foreign.err.contains(QStringLiteral("INSTALL.LOG belongs to user 4242, not to you or root")))
            << foreign.err.toStdString();
        EXPECT_TRUE(QFileInfo::exists(dest + QStringLiteral("/A.TXT")));
        expectUntouched();
    }

    QFile::remove(record);
    testsupport::writeAll(record, hostile);
    const ProgramRun own = uninstall();
    EXPECT_EQ(own.exitCode, 1);
    EXPECT_EQ(own.err.count(QStringLiteral("Refused, this installation cannot have written it")), 3)
        << own.err.toStdString();
    EXPECT_TRUE(own.err.contains(QStringLiteral("Outcome: uninstallation not complete")));
    EXPECT_FALSE(QFileInfo::exists(dest + QStringLiteral("/A.TXT")));
    expectUntouched();
}

// Links planted where the installation writes its record and its menu files: the links are
// replaced, and the files they point to keep their bytes.
TEST_F(UninstallProgramTest, TheRecordAndMenuFilesReplaceALinkAtTheirNameInsteadOfWritingThroughIt) {
    writeTwoDiskSet();
    const QString outside = root.root() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    QDir().mkpath(dest);
    QDir().mkpath(data + QStringLiteral("/applications"));
    testsupport::writeAll(outside + QStringLiteral("/victim.txt"), "someone's");
    const QString menuFile = data + QStringLiteral("/applications/ostrel-test_group-read_me.desktop");
    for (const QString& name : {dest + QStringLiteral("/INSTALL.LOG"), menuFile})
        ASSERT_TRUE(QFile::link(outside + QStringLiteral("/victim.txt"), name));
    const ProgramRun installed = install();
    EXPECT_EQ(installed.exitCode, 0) << installed.err.toStdString();
    EXPECT_EQ(testsupport::readAll(outside + QStringLiteral("/victim.txt")), QByteArray("someone's"));
    for (const QString& name : {dest + QStringLiteral("/INSTALL.LOG"), menuFile})
        EXPECT_FALSE(QFileInfo(name).isSymLink()) << name.toStdString();
    EXPECT_TRUE(record().startsWith("install-record\t1\n"));
    EXPECT_EQ(uninstall().exitCode, 0);
    EXPECT_EQ(testsupport::readAll(outside + QStringLiteral("/victim.txt")), QByteArray("someone's"));
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The install program end to end, unattended: started as a separate process on a private drive
// root, as a user's script would run it.
#include "InstallProgramFixture.h"
#include "platform/InstanceLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using InstallProgramTest = testsupport::InstallProgramFixture;
using testsupport::ProgramRun;

constexpr char Script[] = "[Basic]\r\nShowHelp=0\r\n"
                          "[MainWindow]\r\nWindowTitleText=Test Setup\r\nStartDestDir=C:\\PROG\r\n"
                          "1=(&Program files,1)\r\n2=(&Help files,0)\r\n3=(&Samples,1)\r\n"
                          "[FileCopy]\r\nMinOptions={100}\r\n";

TEST_F(InstallProgramTest, SilentInstallationCopiesEveryFileWithItsDateAndLogsIt) {
    QByteArray data(300000, Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(i * 13 + (i >> 8));
    QDir().mkpath(root.driveC() + QStringLiteral("/SETUP"));
    testsupport::writeAll(root.driveC() + QStringLiteral("/SETUP/DATA.BIN"), data);
    QFile source(root.driveC() + QStringLiteral("/SETUP/DATA.BIN"));
    ASSERT_TRUE(source.open(QIODevice::ReadWrite));
    const QDateTime when(QDate(1996, 7, 4), QTime(9, 15, 30));
    ASSERT_TRUE(source.setFileTime(when, QFileDevice::FileModificationTime));
    source.close();
    writeSetup(QByteArray(Script) + "1=(300000,[r]\\DATA.BIN,[t]\\DATA,Data,0,Disk 1,)\r\n");
    const ProgramRun result =
        run({QStringLiteral("--silent"), QStringLiteral("--log"), logPath, QStringLiteral("--dest"),
             QStringLiteral("C:\\PROG"), QStringLiteral("C:\\SETUP\\")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString installed = root.driveC() + QStringLiteral("/PROG/DATA/DATA.BIN");
    EXPECT_EQ(testsupport::readAll(installed), data);
    EXPECT_EQ(QFileInfo(installed).lastModified(), when);
    const QString log = QString::fromUtf8(testsupport::readAll(logPath));
    EXPECT_TRUE(
        log.contains(QStringLiteral("C:\\SETUP\\DATA.BIN -> C:\\PROG\\DATA\\DATA.BIN, 300000 bytes, copied")))
        << log.toStdString();
}

TEST_F(InstallProgramTest, SilentInstallationEndsWithExitOneWhenADiskIsMissing) {
    writeSetup(QByteArray(Script) + "1=(10,[r]\\DISK2\\MISSING.DAT,[t],Data,0,Disk 2,)\r\n");
    const ProgramRun result = run({QStringLiteral("--silent"), QStringLiteral("--dest"),
                                   QStringLiteral("C:\\PROG"), QStringLiteral("C:\\SETUP\\")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("Disk \"Disk 2\" is missing")))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("Unable to open source file.")))
        << result.err.toStdString();
}

TEST_F(InstallProgramTest, SilentInstallationCompletes) {
    writeSetup(Script);
    const ProgramRun result =
        run({QStringLiteral("--silent"), QStringLiteral("--log"), logPath, QStringLiteral("--dest"),
             QStringLiteral("c:\\apps\\test\\"), QStringLiteral("--options"), QStringLiteral("01"),
             QStringLiteral("C:\\SETUP\\")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The destination was created (typed letters become upper case) and asked about first.
    EXPECT_TRUE(QFileInfo(root.driveC() + QStringLiteral("/APPS/TEST")).isDir());
    const QString log = QString::fromUtf8(testsupport::readAll(logPath));
    EXPECT_TRUE(log.contains(QStringLiteral("Install Option: Directory does not exist.")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Install Notice: Installation complete."))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[ ] Program files"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[x] Help files"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[x] Samples"))) << log.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("Installation complete.")));
    // Every temporary copy is gone.
    EXPECT_TRUE(QDir(root.tempDir()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

struct RefusedDestination {
    const char* destination;
    QStringList messages;
};

TEST_F(InstallProgramTest, RefusedDestinationsEndNonZero) {
    writeSetup(Script);
    // A removable drive with nothing mounted: its folder is gone.
    testsupport::writeAll(root.root() + QStringLiteral("/drives.ini"),
                          "[Drives]\nE=" + root.root().toUtf8() + "/no-disk,removable\n");
    const RefusedDestination cases[] = {
        {"PROG", {"Install Notice: Path must include drive letter."}},
        {"C:\\A|B", {"Install Notice: Path contains a character that cannot be used in a directory name: |"}},
        // A drive the drive map does not know, and one that is not ready: no free space, no
        // directory. Each message once: the unattended run asks the drive only at Install.
        {"Q:\\X",
         {"Install Error: Unable to calculate free space on drive Q:",
          "Install Error: Unable to create or change directory"}},
        {"E:\\X",
         {"Install Error: Unable to calculate free space on drive E:",
          "Install Error: Unable to create or change directory"}},
    };
    for (const RefusedDestination& c : cases) {
        const ProgramRun result = run({QStringLiteral("--silent"), QStringLiteral("--dest"),
                                       QString::fromUtf8(c.destination), QStringLiteral("C:\\SETUP\\")});
        EXPECT_EQ(result.exitCode, 1) << c.destination;
        for (const QString& message : c.messages)
            EXPECT_EQ(result.err.count(message), 1) << c.destination << ": " << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("Total disk space required: "))) << c.destination;
        EXPECT_TRUE(result.err.trimmed().endsWith(QStringLiteral("Outcome: installation not started")))
            << c.destination << ": " << result.err.toStdString();
    }
}

struct FailingStart {
    const char* name;
    QStringList arguments;
    int exitCode;
    QString message;
};

TEST_F(InstallProgramTest, FailedStartsAndBadCommandLines) {
    writeSetup(Script);
    // A source that is not there is not read as a file of the folder it would be in: the set
    // beside it is not installed.
    const QString besideTheSet = root.driveC() + QStringLiteral("/SETUP/nothere");
    const QString noSuchSource = QStringLiteral("there is no SOURCE ");
    const FailingStart cases[] = {
        {"missing source", {"--silent", "C:\\NOWHERE\\"}, 2, noSuchSource + "C:\\NOWHERE\\"},
        {"missing source beside a set, DOS path", {"--silent", "C:\\SETUP\\NOTHERE"}, 2,
         noSuchSource + "C:\\SETUP\\NOTHERE"},
        {"missing source beside a set", {"--silent", besideTheSet}, 2, noSuchSource + besideTheSet},
        {"missing source, dry run", {"--silent", "--dry-run", besideTheSet}, 2, noSuchSource + besideTheSet},
        {"missing source, checked", {"--check", besideTheSet}, 2, noSuchSource + besideTheSet},
        {"missing source, with the window", {besideTheSet}, 2, noSuchSource + besideTheSet},
        {"bad option states", {"--silent", "--options", "012", "C:\\SETUP\\"}, 2, "0 and 1"},
        {"two sources", {"--silent", "A:\\", "B:\\"}, 2, "only one SOURCE"},
        {"destination past the field's 66 characters",
         {"--silent", "--dest", "C:\\" + QString(64, u'D'), "C:\\SETUP\\"},
         2,
         "at most 66 characters"},
        {"log without silent", {"--log", "x.log", "C:\\SETUP\\"}, 2, "need --silent"},
        // A wrapper must tell a typo from a failed installation.
        {"unknown long option", {"--bogus", "--silent", "C:\\SETUP\\"}, 2, "unknown option '--bogus'"},
        {"long option with one dash", {"-silent", "C:\\SETUP\\"}, 2, "unknown option '-silent'"},
        {"value for a flag", {"--silent=1", "C:\\SETUP\\"}, 2, "unexpected value after '--silent'"},
        {"missing value", {"--silent", "--dest"}, 2, "missing value after '--dest'"},
        // An option where a value belongs is no value: no folder named "--silent" is uninstalled,
        // no log named "--dest" or "--" is written.
        {"option for the destination", {"--uninstall", "--silent"}, 2, "missing value after '--uninstall'"},
        {"option for the log",
         {"--silent", "--log", "--dest", "C:\\X", "C:\\SETUP\\"},
         2,
         "missing value after '--log'"},
        {"end of options for the log",
         {"--silent", "--log", "--", "C:\\SETUP\\"},
         2,
         "missing value after '--log'"},
        {"empty log name", {"--silent", "--log=", "C:\\SETUP\\"}, 2, "--log needs a file name"},
        {"dry run without silent", {"--dry-run", "C:\\SETUP\\"}, 2, "--dry-run needs --silent"},
        {"uninstall with a source", {"--uninstall", "C:\\PROG", "C:\\SETUP\\"}, 2, "takes only --silent"},
        {"uninstall as a dry run", {"--uninstall", "C:\\PROG", "--silent", "--dry-run"}, 2, "takes only"},
        {"uninstall without a destination", {"--uninstall="}, 2, "needs the destination directory"},
        {"disk without a path",
         {"--silent", "--disk", "Disk 2", "C:\\SETUP\\"},
         2,
         "--disk takes LABEL=PATH"},
        {"disk without a label",
         {"--silent", "--disk", "=C:\\D2", "C:\\SETUP\\"},
         2,
         "--disk takes LABEL=PATH"},
        {"disk without silent", {"--disk", "D=C:\\D2", "C:\\SETUP\\"}, 2, "need --silent"},
        {"run-after without silent", {"--run-after", "C:\\SETUP\\"}, 2, "need --silent"},
        {"uninstall with run-after", {"--uninstall", "C:\\PROG", "--run-after"}, 2, "takes only"},
    };
    for (const FailingStart& c : cases) {
        const ProgramRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
        EXPECT_TRUE(result.err.contains(c.message))
            << c.name << ": " << result.err.toStdString();
        if (c.exitCode == 2) {
            // One line, naming the mistake and where to read more.
            EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1) << c.name << ": " << result.err.toStdString();
            // The command on PATH: a bare "install --help" would show another program's help.
            EXPECT_TRUE(result.err.contains(QStringLiteral("(see kalvora-install --help)"))) << c.name;
        }
    }
}

// A SOURCE that is there names the set's folder: the folder itself, its script (in any case, as
// DOS names are found) or another file in it.
TEST_F(InstallProgramTest, ASourceThatIsThereNamesItsSetsFolder) {
    writeSetup(Script);
    testsupport::writeAll(root.driveC() + QStringLiteral("/SETUP/README.TXT"), "read me");
    const QString folder = root.driveC() + QStringLiteral("/SETUP");
    const QString sources[] = {
        folder,
        folder + QLatin1Char('/'),
        folder + QStringLiteral("/install.inf"),
        folder + QStringLiteral("/README.TXT"),
        QStringLiteral("C:\\SETUP\\"),
        QStringLiteral("c:\\setup\\Install.Inf"),
    };
    for (const QString& source : sources) {
        const ProgramRun result = run({QStringLiteral("--silent"), QStringLiteral("--dry-run"), source});
        EXPECT_EQ(result.exitCode, 0) << source.toStdString() << ": " << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("Source: C:\\SETUP\\")) ||
                    result.err.contains(QStringLiteral("Source: c:\\setup\\")))
            << source.toStdString() << ": " << result.err.toStdString();
    }
}

TEST_F(InstallProgramTest, SecondInstanceIsRefusedAndLeavesTheFirstOnesLogAlone) {
    writeSetup(Script);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir));
    platform::FileInstanceLock running(QStringLiteral("ostrel-install"));
    ASSERT_TRUE(running.tryAcquire());
    testsupport::writeAll(logPath, "the running installer's log\n");
    const ProgramRun result =
        run({QStringLiteral("--silent"), QStringLiteral("--log"), logPath, QStringLiteral("C:\\SETUP\\")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("Installation program already running.")))
        << result.err.toStdString();
    EXPECT_EQ(log(), QStringLiteral("the running installer's log\n"));
    EXPECT_TRUE(temporaryFiles().isEmpty());
}

TEST_F(InstallProgramTest, VersionIsShown) {
    const ProgramRun result = run({QStringLiteral("--version")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.startsWith(QStringLiteral("install "))) << result.out.toStdString();
}

TEST_F(InstallProgramTest, WithoutADisplayTheWindowedInstallerSaysSo) {
    writeSetup(Script);
    QProcessEnvironment env = environment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const ProgramRun missing = run({QStringLiteral("C:\\SETUP\\")}, env);
    EXPECT_EQ(missing.exitCode, 1) << missing.err.toStdString();
    EXPECT_EQ(missing.err.count(QLatin1Char('\n')), 1) << missing.err.toStdString();
    EXPECT_TRUE(missing.err.contains(QStringLiteral("; kalvora-install --silent needs no display")))
        << missing.err.toStdString();
    // A display that is named but cannot be reached: the same kind of line, not the plugin's abort.
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":9876"));
    const ProgramRun unreachable = run({QStringLiteral("C:\\SETUP\\")}, env);
    EXPECT_EQ(unreachable.exitCode, 1) << unreachable.err.toStdString();
    EXPECT_EQ(unreachable.err.count(QLatin1Char('\n')), 1) << unreachable.err.toStdString();
    EXPECT_TRUE(unreachable.err.contains(QStringLiteral("--silent needs no display")));
    EXPECT_TRUE(temporaryFiles().isEmpty());
}

TEST_F(InstallProgramTest, UnattendedDestinationFollowsTheFieldRules) {
    // The window upper-cases StartDestDir; the unattended run must install into the same folder.
    writeSetup("[MainWindow]\r\nStartDestDir=c:\\lower\\dir\r\n");
    const ProgramRun result =
        run({QStringLiteral("--silent"), QStringLiteral("--log"), logPath, QStringLiteral("C:\\SETUP\\")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Destination: C:\\LOWER\\DIR"))) << log().toStdString();
    EXPECT_TRUE(QFileInfo(root.driveC() + QStringLiteral("/LOWER/DIR")).isDir());
    EXPECT_FALSE(QFileInfo(root.driveC() + QStringLiteral("/lower")).exists());
}

// A 66-character --dest (the most it takes) ends in a blank: the folder made, the record and
// the INI entry all name the folder without it, as do a dry run's lines.
TEST_F(InstallProgramTest, ADestinationCutAfterABlankNamesOneFolderEverywhere) {
    writeSetup(
        "[MainWindow]\r\nStartDestDir=C:\\PROG\r\n[IniModifications]\r\n1=(K.INI,General,Dir,[t])\r\n");
    const QString folder = QString(62, QLatin1Char('X'));
    const QString named = QStringLiteral("C:\\") + folder;
    const QString typed = named + QLatin1Char(' ');

    const ProgramRun dry = run({QStringLiteral("--silent"), QStringLiteral("--dry-run"),
                                QStringLiteral("--dest"), typed, QStringLiteral("C:\\SETUP\\")});
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    EXPECT_TRUE(dry.out.contains(QStringLiteral("make directory ") + named + QLatin1Char('\n')))
        << dry.out.toStdString();
    EXPECT_TRUE(dry.out.contains(QStringLiteral("-> \"") + named + QStringLiteral("\"\n")))
        << dry.out.toStdString();

    const ProgramRun result =
        run({QStringLiteral("--silent"), QStringLiteral("--dest"), typed, QStringLiteral("C:\\SETUP\\")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(QDir(root.driveC()).entryList({QStringLiteral("X*")}, QDir::Dirs), QStringList{folder});
    EXPECT_EQ(testsupport::readAll(root.driveC() + QStringLiteral("/WINDOWS/K.INI")),
              (QStringLiteral("[General]\r\nDir=") + named + QStringLiteral("\r\n")).toUtf8());
    const QString record = QString::fromUtf8(
        testsupport::readAll(root.driveC() + QLatin1Char('/') + folder + QStringLiteral("/INSTALL.LOG")));
    EXPECT_TRUE(record.contains(QStringLiteral("dir\t") + named + QLatin1Char('\n'))) << record.toStdString();
    EXPECT_FALSE(record.contains(named + QLatin1Char(' '))) << record.toStdString();
}

TEST_F(InstallProgramTest, LogHasAHeaderOneLinePerOptionAndTheOutcome) {
    writeSetup("[MainWindow]\r\nStartDestDir=C:\\PROG\r\n1=(Tom && Jerry,1)\r\n2=(First[n]second,0)\r\n");
    const ProgramRun result =
        run({QStringLiteral("--silent"), QStringLiteral("--log"), logPath, QStringLiteral("C:\\SETUP\\")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 6) << log().toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Started: 20"))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("Source: C:\\SETUP\\"));
    EXPECT_EQ(lines[2], QStringLiteral("Destination: C:\\PROG"));
    EXPECT_EQ(lines[3], QStringLiteral("Options: 10"));
    EXPECT_EQ(lines[4], QStringLiteral("[x] Tom & Jerry"));
    EXPECT_EQ(lines[5], QStringLiteral("[ ] First second"));
    EXPECT_EQ(lines.last(), QStringLiteral("Outcome: installation complete"));

    const ProgramRun refused =
        run({QStringLiteral("--silent"), QStringLiteral("--log"), logPath, QStringLiteral("--dest"),
             QStringLiteral("PROG"), QStringLiteral("C:\\SETUP\\")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(log().endsWith(QStringLiteral("Outcome: installation not started\n"))) << log().toStdString();
    QDir().mkpath(root.driveC() + QStringLiteral("/EMPTY"));
    const ProgramRun failed =
        run({QStringLiteral("--silent"), QStringLiteral("--log"), logPath, QStringLiteral("C:\\EMPTY\\")});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(log().endsWith(QStringLiteral("Outcome: start-up failed, nothing installed\n")))
        << log().toStdString();
}

TEST_F(InstallProgramTest, ControlCharacterInTheDestinationIsNamedByItsCode) {
    writeSetup(Script);
    const ProgramRun result = run({QStringLiteral("--silent"), QStringLiteral("--dest"),
                                   QStringLiteral("C:\\A\tB"), QStringLiteral("C:\\SETUP\\")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("cannot be used in a directory name: character 9")))
        << result.err.toStdString();
}

TEST_F(InstallProgramTest, TerminationSignalsRemoveTheTemporaryCopies) {
    // The windowed installer waits in its window (offscreen here) with the script, help and
    // picture copies made; each signal must take them away with it.
    writeSetup("[Basic]\r\nShowHelp=1\r\n[FileCopy]\r\nTotalPictures=1\r\n");
    testsupport::writeAll(root.driveC() + QStringLiteral("/SETUP/install.hlp"), "<html>Help</html>");
    testsupport::writeAll(root.driveC() + QStringLiteral("/SETUP/1.bmp"), "BM");
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    struct SignalCase {
        int signal;
        const char* name;
    };
    for (const SignalCase c :
         {SignalCase{SIGTERM, "SIGTERM"}, SignalCase{SIGINT, "SIGINT"}, SignalCase{SIGHUP, "SIGHUP"}}) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(INSTALL_PROGRAM), {QStringLiteral("C:\\SETUP\\")});
        ASSERT_TRUE(process.waitForStarted()) << c.name;
        QDeadlineTimer deadline(30000);
        while (temporaryFiles().size() < 3 && !deadline.hasExpired())
            QThread::msleep(20);
        ASSERT_EQ(temporaryFiles().size(), 3) << c.name << ": " << temporaryFiles().join(u' ').toStdString();
        ::kill(pid_t(process.processId()), c.signal);
        const ProgramRun result = finish(process);
        EXPECT_EQ(result.exitCode, 1) << c.name << ": " << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("stopped by %1").arg(QLatin1String(c.name))))
            << result.err.toStdString();
        EXPECT_TRUE(temporaryFiles().isEmpty())
            << c.name << ": " << temporaryFiles().join(u' ').toStdString();
    }
}

TEST_F(InstallProgramTest, AStopInTheMiddleOfACopyKeepsThePreviousFileAndNoPartialCopy) {
    // The source is a named pipe: the copy has written part of the file and waits for more
    // when the signal comes, however fast the disk.
    writeSetup(QByteArray(Script) + "1=(100000,[r]\\BIG.BIN,[t],Data,1,,)\r\n");
    const QByteArray fifo = QFile::encodeName(root.driveC() + QStringLiteral("/SETUP/BIG.BIN"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const QString destination = root.driveC() + QStringLiteral("/PROG");
    QDir().mkpath(destination);
    testsupport::writeAll(destination + QStringLiteral("/BIG.BIN"), "previous");
    const auto partial = [&] {
        return QDir(destination).entryList({QStringLiteral(".BIG.BIN.*")}, QDir::Files | QDir::Hidden);
    };
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral(INSTALL_PROGRAM),
                  {QStringLiteral("--silent"), QStringLiteral("--dest"), QStringLiteral("C:\\PROG"),
                   QStringLiteral("C:\\SETUP\\")});
    ASSERT_TRUE(process.waitForStarted());
    // A writer can open the pipe without waiting only once the installer reads it.
    int writer = -1;
    QDeadlineTimer deadline(30000);
    while ((writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK)) < 0 && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_GE(writer, 0);
    // The name check reads the file's head on an open of its own first: bytes go in until the
    // copy has begun (a write between the two opens finds no reader, hence no SIGPIPE).
    const auto previousPipeHandler = std::signal(SIGPIPE, SIG_IGN);
    const QByteArray part(4096, 'b');
    while (partial().isEmpty() && !deadline.hasExpired()) {
        [[maybe_unused]] const ssize_t written = ::write(writer, part.constData(), size_t(part.size()));
        QThread::msleep(10);
    }
    std::signal(SIGPIPE, previousPipeHandler);
    ASSERT_FALSE(partial().isEmpty()) << "the copy never began its file";
    ::kill(pid_t(process.processId()), SIGTERM);
    const ProgramRun result = finish(process);
    ::close(writer);
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(partial().isEmpty()) << partial().join(u' ').toStdString();
    EXPECT_EQ(testsupport::readAll(destination + QStringLiteral("/BIG.BIN")), QByteArray("previous"));
}

TEST_F(InstallProgramTest, AMultiDiskSetFindsItsDisksBesideTheFirst) {
    // The usual layout: one folder per disk, [R]\FILE entries with the disks' labels. A folder
    // whose name ends in the number but lacks the file, and one ending in 12, are passed over.
    const QString set = root.driveC() + QStringLiteral("/SET");
    for (const char* folder : {"DISK1", "BACKUP2", "DISK2", "disk_3/SUB", "DISK12"})
        QDir().mkpath(set + u'/' + QLatin1String(folder));
    testsupport::writeAll(set + QStringLiteral("/DISK1/A.TXT"), "disk one");
    testsupport::writeAll(set + QStringLiteral("/DISK2/TEXT.TXT"), "disk two");
    testsupport::writeAll(set + QStringLiteral("/DISK12/TEXT.TXT"), "disk twelve");
    testsupport::writeAll(set + QStringLiteral("/disk_3/SUB/C.TXT"), "disk three");
    testsupport::writeAll(set + QStringLiteral("/DISK1/install.inf"),
                          "[MainWindow]\r\nStartDestDir=C:\\PROG\r\n[FileCopy]\r\n"
                          "1=(8,[R]\\A.TXT,[t],A,0,Set Disk 1,)\r\n"
                          "2=(8,[R]\\TEXT.TXT,[t],T,0,Set Disk 2,)\r\n"
                          "3=(10,[R]\\SUB\\C.TXT,[t],C,0,Set Disk 3,)\r\n"
                          "4=(8,[R]\\A.TXT,[t]\\AGAIN,A,0,Set Disk 1,)\r\n");
    const QString dest = root.driveC() + QStringLiteral("/PROG");
    const ProgramRun found = run(
        {QStringLiteral("--silent"), QStringLiteral("--log"), logPath, QStringLiteral("C:\\SET\\DISK1\\")});
    EXPECT_EQ(found.exitCode, 0) << found.err.toStdString();
    EXPECT_EQ(testsupport::readAll(dest + QStringLiteral("/A.TXT")), QByteArray("disk one"));
    EXPECT_EQ(testsupport::readAll(dest + QStringLiteral("/TEXT.TXT")), QByteArray("disk two"));
    EXPECT_EQ(testsupport::readAll(dest + QStringLiteral("/C.TXT")), QByteArray("disk three"));
    EXPECT_EQ(testsupport::readAll(dest + QStringLiteral("/AGAIN/A.TXT")), QByteArray("disk one"));
    EXPECT_TRUE(log().contains(QStringLiteral("C:\\SET\\disk_3\\SUB\\C.TXT -> C:\\PROG\\C.TXT")))
        << log().toStdString();

    // A disk named on the command line, as a host path, comes from there.
    const QString elsewhere = root.root() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    testsupport::writeAll(elsewhere + QStringLiteral("/TEXT.TXT"), "named two");
    QDir(dest).removeRecursively();
    const ProgramRun named =
        run({QStringLiteral("--silent"), QStringLiteral("--disk"), QStringLiteral("set disk 2=") + elsewhere,
             QStringLiteral("C:\\SET\\DISK1\\")});
    EXPECT_EQ(named.exitCode, 0) << named.err.toStdString();
    EXPECT_EQ(testsupport::readAll(dest + QStringLiteral("/TEXT.TXT")), QByteArray("named two"));
    EXPECT_EQ(testsupport::readAll(dest + QStringLiteral("/C.TXT")), QByteArray("disk three"));

    // A disk found nowhere is looked for where the last one was, and the log says how to name it.
    QDir(set + QStringLiteral("/disk_3")).removeRecursively();
    const ProgramRun missing = run({QStringLiteral("--silent"), QStringLiteral("C:\\SET\\DISK1\\")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(
        missing.err.contains(QStringLiteral("Disk \"Set Disk 3\" is missing: C:\\SET\\DISK2\\SUB\\C.TXT is "
                                            "not there (--disk \"Set Disk 3\"=FOLDER")))
        << missing.err.toStdString();
}

TEST_F(InstallProgramTest, ALogThatCannotBeWrittenEndsTheRunWithOne) {
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    writeSetup(Script);
    const ProgramRun result =
        run({QStringLiteral("--silent"), QStringLiteral("--log"), QStringLiteral("/dev/full"),
             QStringLiteral("--dest"), QStringLiteral("C:\\PROG"), QStringLiteral("C:\\SETUP\\")});
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_EQ(result.err.count(QStringLiteral("install: cannot write the log /dev/full: ")), 1)
        << result.err.toStdString();
    // The installation itself went on to its end.
    EXPECT_TRUE(result.err.contains(QStringLiteral("Outcome: installation complete")))
        << result.err.toStdString();
    EXPECT_TRUE(QFileInfo(root.driveC() + QStringLiteral("/PROG")).isDir());
}

TEST_F(InstallProgramTest, HelpListsTheOptions) {
    const ProgramRun result = run({QStringLiteral("--help")});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* option : {"--silent", "--log", "--dest", "--options", "--version", "--dry-run",
                               "--uninstall", "--run-after", "--disk", "LABEL=PATH", "SOURCE"})
        EXPECT_TRUE(result.out.contains(QLatin1String(option))) << option << "\n" << result.out.toStdString();
    // Help with any mode, even where a value would go: "--uninstall --help" is a question.
    const QStringList asked[] = {
        {QStringLiteral("--uninstall"), QStringLiteral("--help")},
        {QStringLiteral("--check"), QStringLiteral("-h")},
        {QStringLiteral("--silent"), QStringLiteral("--dry-run"), QStringLiteral("--log"),
         QStringLiteral("--help")},
    };
    for (const QStringList& arguments : asked) {
        const ProgramRun help = run(arguments);
        EXPECT_EQ(help.exitCode, 0) << arguments.join(u' ').toStdString() << help.err.toStdString();
        EXPECT_EQ(help.out, result.out) << arguments.join(u' ').toStdString();
    }
}

// The usage lines name the program as the user typed it: the wrapper on PATH passes its name,
// else the program file's own name, never the path it was started from.
TEST_F(InstallProgramTest, HelpNamesTheCommandAsTyped) {
    QProcessEnvironment wrapped = environment();
    wrapped.insert(QStringLiteral("KALVORA_INSTALL_NAME"), QStringLiteral("kalvora-install"));
    const struct {
        QProcessEnvironment env;
        QStringList arguments;
        QString name;
    } cases[] = {
        {wrapped, {QStringLiteral("--help")}, QStringLiteral("kalvora-install")},
        {wrapped, {QStringLiteral("--silent"), QStringLiteral("--help")}, QStringLiteral("kalvora-install")},
        {environment(), {QStringLiteral("--help")}, QStringLiteral("kalvora-installer")},
    };
    for (const auto& c : cases) {
        const ProgramRun result = run(c.arguments, c.env);
        EXPECT_EQ(result.exitCode, 0);
        const QStringList lines = result.out.split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 5);
        EXPECT_EQ(lines[0], QStringLiteral("Usage: %1 [options] [SOURCE]").arg(c.name));
        for (const char* form : {"--silent ", "--uninstall DEST", "--check "})
            EXPECT_TRUE(std::any_of(lines.begin() + 1, lines.begin() + 4,
                                    [&](const QString& line) {
                                        return line.startsWith(
                                            QStringLiteral("  or:  %1 %2").arg(c.name, QLatin1String(form)));
                                    }))
                << form << "\n"
                << result.out.toStdString();
        EXPECT_FALSE(result.out.contains(QStringLiteral(INSTALL_PROGRAM))) << result.out.toStdString();
    }
}

} // namespace

namespace {

// A program group with two items, a registration file, two INI changes and a program run
// afterwards. The files the copy would bring are in place already.
class IntegrationProgramTest : public InstallProgramTest {
protected:
    const QString dest = root.driveC() + QStringLiteral("/PROG");
    const QString marker = root.root() + QStringLiteral("/ran.txt");
    const QString data = root.root() + QStringLiteral("/data");
    const QString config = root.root() + QStringLiteral("/config");

    void SetUp() override {
        InstallProgramTest::SetUp();
        QDir().mkpath(dest);
        testsupport::writeAll(dest + QStringLiteral("/KALVORA.REG"),
                              "REGEDIT\r\nHKEY_CLASSES_ROOT\\.klv = KalvoraLog\r\n"
                              "HKEY_CLASSES_ROOT\\KalvoraLog\\shell\\open\\command = [t]\\RECORD.EXE %1");
        testsupport::writeAll(dest + QStringLiteral("/RECORD.EXE"),
                              "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + marker.toUtf8() + "'\n");
        QFile::setPermissions(dest + QStringLiteral("/RECORD.EXE"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        testsupport::writeAll(dest + QStringLiteral("/RECORD.INI"), "[Run]\r\nLog=old.txt\r\n");
        writeSetup("[MainWindow]\r\nStartDestDir=C:\\PROG\r\n"
                   "[RegistrationFiles]\r\n1=([t]\\KALVORA.REG)\r\n"
                   "[IniModifications]\r\n1=(KALVORA3.INI,General,Directory,[t])\r\n"
                   "2=([t]\\RECORD.INI,Run,Log,[t]\\RUNLOG.TXT)\r\n3=([t]\\RECORD.INI,Run,Days,7)\r\n"
                   "4=(KALVORA3.INI,General,Size,5)\r\n5=(KALVORA3.INI,general,directory,[t]\\DATA)\r\n"
                   "[PMOptions]\r\nPMGroup=(Kalvora)\r\n1=(C:\\PROG\\RECORD.EXE,Record)\r\n"
                   "2=(C:\\PROG\\RECORD.EXE C:\\PROG\\RUNLOG.TXT,Run log)\r\n"
                   "[ExecuteAfterInstall]\r\nRunProgram=C:\\PROG\\RECORD.EXE a;b $HOME\r\n");
    }

    // With a display (offscreen) unless told otherwise.
    QProcessEnvironment integrationEnvironment(bool display = true) const {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (display)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        else
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }

    // Every file and folder below the root with its content; but the temp folder, the log and
    // the runtime folder, where the instance lock lives.
    QMap<QString, QByteArray> tree() const {
        QMap<QString, QByteArray> found;
        QDirIterator it(root.root(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.startsWith(root.tempDir()) && !path.startsWith(runtimeDir) && path != logPath)
                found.insert(path, it.fileInfo().isFile() ? testsupport::readAll(path) : QByteArray("dir"));
        }
        return found;
    }
};

TEST_F(IntegrationProgramTest, UnattendedSystemIntegrationLeavesEveryEffectOnDisk) {
    const ProgramRun result = run({QStringLiteral("--silent"), QStringLiteral("--run-after"),
                                   QStringLiteral("--log"), logPath, QStringLiteral("C:\\SETUP\\")},
                                  integrationEnvironment());
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(log().endsWith(QStringLiteral("Outcome: installation complete\n"))) << log().toStdString();
    // Registration: rewritten, merged by the stand-in.
    EXPECT_TRUE(
        testsupport::readAll(dest + QStringLiteral("/KALVORA.REG")).endsWith("C:\\PROG\\RECORD.EXE %1"));
    EXPECT_TRUE(testsupport::readAll(root.driveC() + QStringLiteral("/WINDOWS/REG.DAT"))
                    .contains("HKEY_CLASSES_ROOT\\.klv = KalvoraLog"));
    EXPECT_TRUE(QString::fromUtf8(testsupport::readAll(config + QStringLiteral("/mimeapps.list")))
                    .contains(QStringLiteral("application/x-ostrel-kalvoralog=ostrel-kalvoralog.desktop;")));
    // INI changes.
    EXPECT_EQ(testsupport::readAll(root.driveC() + QStringLiteral("/WINDOWS/KALVORA3.INI")),
              QByteArray("[General]\r\nDirectory=C:\\PROG\\DATA\r\nSize=5\r\n"));
    EXPECT_EQ(testsupport::readAll(dest + QStringLiteral("/RECORD.INI")),
              QByteArray("[Run]\r\nLog=C:\\PROG\\RUNLOG.TXT\r\nDays=7\r\n"));
    // The menu.
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/desktop-directories/ostrel-kalvora.directory")));
    EXPECT_TRUE(QFileInfo::exists(config + QStringLiteral("/menus/applications-merged/ostrel-kalvora.menu")));
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/applications/ostrel-kalvora-record.desktop")));
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/applications/ostrel-kalvora-run_log.desktop")));
    // The program ran with its arguments as they were written, no shell between.
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(marker) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(testsupport::readAll(marker), QByteArray("a;b\n$HOME\n"));
    EXPECT_TRUE(temporaryFiles().isEmpty());
}

TEST_F(InstallProgramTest, ADestinationWithABlankGivesEntriesAndARunThatWork) {
    const QString marker = root.root() + QStringLiteral("/ran.txt");
    testsupport::writeAll(root.driveC() + QStringLiteral("/SETUP/RUN"),
                          "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" >> '" + marker.toUtf8() + "'\n");
    writeSetup("[MainWindow]\r\nStartDestDir=C:\\MY APPS\r\n[FileCopy]\r\n1=(10,[r]\\RUN,[t],Run,1,,)\r\n"
               "[PMOptions]\r\nPMGroup=(Tools)\r\n1=([t]\\RUN x,Run it)\r\n"
               "[ExecuteAfterInstall]\r\nRunProgram=[t]\\RUN y\r\n");
    QProcessEnvironment env = environment();
    const QString data = root.root() + QStringLiteral("/data");
    env.insert(QStringLiteral("XDG_DATA_HOME"), data);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.root() + QStringLiteral("/config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const ProgramRun result =
        run({QStringLiteral("--silent"), QStringLiteral("--run-after"), QStringLiteral("C:\\SETUP\\")}, env);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(QStringLiteral("Unable to execute program")))
        << result.err.toStdString();
    const QString program = root.driveC() + QStringLiteral("/MY APPS/RUN");
    QDeadlineTimer deadline(10000);
    while (!testsupport::readAll(marker).contains("\ny\n") && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(testsupport::readAll(marker), (program + QStringLiteral("\ny\n")).toUtf8());
    // The entry's Exec keeps the path whole: "Exec=\"/.../MY APPS/RUN\" x".
    const QString entry = QString::fromUtf8(
        testsupport::readAll(data + QStringLiteral("/applications/ostrel-tools-run_it.desktop")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"") + program + QStringLiteral("\" x\n")))
        << entry.toStdString();
}

TEST_F(IntegrationProgramTest, UnattendedStartsTheProgramOnlyWhenAskedAndWithADisplay) {
    const struct {
        const char* name;
        bool runAfter;
        bool display;
        const char* note; // empty: started
    } cases[] = {
        {"not asked", false, true,
         "Not started: C:\\PROG\\RECORD.EXE a;b $HOME (unattended; --run-after starts it)"},
        {"asked without a display", true, false,
         "Not started: C:\\PROG\\RECORD.EXE a;b $HOME (no display: neither DISPLAY nor WAYLAND_DISPLAY is "
         "set)"},
        {"asked with a display", true, true, ""},
    };
    for (const auto& c : cases) {
        QFile::remove(marker);
        QStringList arguments{QStringLiteral("--silent"), QStringLiteral("--log"), logPath,
                              QStringLiteral("C:\\SETUP\\")};
        if (c.runAfter)
            arguments.prepend(QStringLiteral("--run-after"));
        const ProgramRun result = run(arguments, integrationEnvironment(c.display));
        EXPECT_EQ(result.exitCode, 0) << c.name << ": " << result.err.toStdString();
        EXPECT_TRUE(log().endsWith(QStringLiteral("Outcome: installation complete\n"))) << c.name;
        if (*c.note) {
            EXPECT_TRUE(log().contains(QString::fromUtf8(c.note))) << c.name << ": " << log().toStdString();
            QThread::msleep(300);
            EXPECT_FALSE(QFileInfo::exists(marker)) << c.name;
        } else {
            QDeadlineTimer deadline(10000);
            while (!QFileInfo::exists(marker) && !deadline.hasExpired())
                QThread::msleep(20);
            EXPECT_TRUE(QFileInfo::exists(marker)) << c.name;
            EXPECT_FALSE(log().contains(QStringLiteral("Not started"))) << c.name;
        }
    }
}

TEST_F(IntegrationProgramTest, DryRunListsEveryChangeAndWritesNothingAtAll) {
    const QMap<QString, QByteArray> before = tree();
    ASSERT_FALSE(QFileInfo::exists(root.driveC() + QStringLiteral("/WINDOWS")));
    const ProgramRun result = run({QStringLiteral("--silent"), QStringLiteral("--dry-run"),
                                   QStringLiteral("--log"), logPath, QStringLiteral("C:\\SETUP\\")},
                                  integrationEnvironment());
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const char* line : {
             "register C:\\PROG\\KALVORA.REG",
             "ini C:\\WINDOWS\\KALVORA3.INI [General] Directory: (no such file) -> \"C:\\PROG\"",
             "ini C:\\PROG\\RECORD.INI [Run] Log: \"old.txt\" -> \"C:\\PROG\\RUNLOG.TXT\"",
             "ini C:\\PROG\\RECORD.INI [Run] Days: (no such key) -> \"7\"",
             // As the earlier changes would have left the file.
             "ini C:\\WINDOWS\\KALVORA3.INI [General] Size: (no such key) -> \"5\"",
             "ini C:\\WINDOWS\\KALVORA3.INI [general] directory: \"C:\\PROG\" -> \"C:\\PROG\\DATA\"",
             "menu group \"Kalvora\"",
             "menu item \"Record\": C:\\PROG\\RECORD.EXE",
             "menu item \"Run log\": C:\\PROG\\RECORD.EXE C:\\PROG\\RUNLOG.TXT",
             "not start C:\\PROG\\RECORD.EXE a;b $HOME: unattended; --run-after starts it",
         })
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n" << result.out.toStdString();
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("nothing was written"))) << result.out.toStdString();
    // Not a byte, not a folder: the Windows and system directories neither.
    EXPECT_EQ(tree().keys(), before.keys());
    EXPECT_EQ(tree(), before);
    EXPECT_TRUE(temporaryFiles().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(marker));

    const ProgramRun asked = run({QStringLiteral("--silent"), QStringLiteral("--dry-run"),
                                  QStringLiteral("--run-after"), QStringLiteral("C:\\SETUP\\")},
                                 integrationEnvironment());
    EXPECT_TRUE(asked.out.contains(QStringLiteral("\nstart C:\\PROG\\RECORD.EXE a;b $HOME\n")))
        << asked.out.toStdString();
    EXPECT_EQ(tree(), before);
}

} // namespace

namespace {

TEST_F(InstallProgramTest, SignalDuringAnUnattendedCopyLogsOneLineAndRemovesTheCopies) {
    // The copy blocks on a source that is a named pipe until the test has sent the signal.
    writeSetup("[MainWindow]\r\nStartDestDir=C:\\PROG\r\n[FileCopy]\r\n1=(10,[r]\\BIG.DAT,[t],Big)\r\n");
    const QByteArray fifo = QFile::encodeName(root.driveC() + QStringLiteral("/SETUP/BIG.DAT"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral(INSTALL_PROGRAM), {QStringLiteral("--silent"), QStringLiteral("--log"),
                                                    logPath, QStringLiteral("C:\\SETUP\\")});
    ASSERT_TRUE(process.waitForStarted());
    // A writer can open the pipe without waiting only once the installer reads it.
    int writer = -1;
    QDeadlineTimer deadline(30000);
    while ((writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK)) < 0 && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_GE(writer, 0);
    EXPECT_FALSE(temporaryFiles().isEmpty());
    ::kill(pid_t(process.processId()), SIGTERM);
    const ProgramRun result = finish(process);
    ::close(writer);
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(log().endsWith(
        QStringLiteral("install: stopped by SIGTERM; temporary copies removed, installation not complete\n")))
        << log().toStdString();
    EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(u' ').toStdString();
}

} // namespace

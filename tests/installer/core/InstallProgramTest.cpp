// The install program end to end, unattended: started as a separate process on a private drive
// root, as a user's script would run it.
#include "platform/InstanceLock.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class InstallProgramTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    QString runtimeDir = root.root() + QStringLiteral("/run");
    QString logPath = root.root() + QStringLiteral("/install.log");

    void SetUp() override { QDir().mkpath(runtimeDir); }

    void writeSetup(const QByteArray& script) {
        QDir().mkpath(root.driveC() + QStringLiteral("/SETUP"));
        testsupport::writeAll(root.driveC() + QStringLiteral("/SETUP/INSTALL.INF"), script);
    }

    ProgramRun run(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DOSDRIVES"), root.root());
        env.insert(QStringLiteral("TMPDIR"), root.tempDir());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.remove(QStringLiteral("DISPLAY"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(INSTALL_PROGRAM), arguments);
        ProgramRun result;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }
};

constexpr char kScript[] = "[Basic]\r\nShowHelp=0\r\n"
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
    writeSetup(QByteArray(kScript) + "1=(300000,[r]\\DATA.BIN,[t]\\DATA,Data,0,Disk 1,)\r\n");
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

TEST_F(InstallProgramTest, SilentInstallationCompletes) {
    writeSetup(kScript);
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
    writeSetup(kScript);
    const RefusedDestination cases[] = {
        {"PROG", {"Install Notice: Path must include drive letter."}},
        {"C:\\A|B", {"Install Notice: Path contains a character that cannot be used in a directory name: |"}},
        // A drive the drive map does not know: no free space, no directory.
        {"Q:\\X",
         {"Install Error: Unable to calculate free space on drive Q:",
          "Install Error: Unable to create or change directory"}},
    };
    for (const RefusedDestination& c : cases) {
        const ProgramRun result = run({QStringLiteral("--silent"), QStringLiteral("--dest"),
                                       QString::fromUtf8(c.destination), QStringLiteral("C:\\SETUP\\")});
        EXPECT_EQ(result.exitCode, 1) << c.destination;
        for (const QString& message : c.messages)
            EXPECT_TRUE(result.err.contains(message)) << c.destination << ": " << result.err.toStdString();
        EXPECT_FALSE(result.err.contains(QStringLiteral("Installation complete."))) << c.destination;
    }
}

struct FailingStart {
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* message;
};

TEST_F(InstallProgramTest, FailedStartsAndBadCommandLines) {
    writeSetup(kScript);
    const FailingStart cases[] = {
        {"missing source",
         {"--silent", "C:\\NOWHERE\\"},
         1,
         "Install Error: Unable to locate C:\\NOWHERE\\install.inf."},
        {"bad option states", {"--silent", "--options", "012", "C:\\SETUP\\"}, 2, "0 and 1"},
        {"two sources", {"--silent", "A:\\", "B:\\"}, 2, "only one SOURCE"},
        {"destination past the field's 66 characters",
         {"--silent", "--dest", "C:\\" + QString(64, u'D'), "C:\\SETUP\\"},
         2,
         "at most 66 characters"},
        {"log without silent", {"--log", "x.log", "C:\\SETUP\\"}, 2, "need --silent"},
    };
    for (const FailingStart& c : cases) {
        const ProgramRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message)))
            << c.name << ": " << result.err.toStdString();
    }
}

TEST_F(InstallProgramTest, SecondInstanceIsRefused) {
    writeSetup(kScript);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir));
    platform::FileInstanceLock running(QStringLiteral("ostrel-install"));
    ASSERT_TRUE(running.tryAcquire());
    const ProgramRun result = run({QStringLiteral("--silent"), QStringLiteral("C:\\SETUP\\")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("Installation program already running.")))
        << result.err.toStdString();
}

TEST_F(InstallProgramTest, HelpListsTheOptions) {
    const ProgramRun result = run({QStringLiteral("--help")});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* option : {"--silent", "--log", "--dest", "--options", "SOURCE"})
        EXPECT_TRUE(result.out.contains(QLatin1String(option))) << option << "\n" << result.out.toStdString();
}

} // namespace

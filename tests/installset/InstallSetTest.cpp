// SPDX-License-Identifier: GPL-3.0-or-later
// The installation set in build/installset, installed unattended by the install program into a
// private drive root; then the installed Kalvora is started, and a main window on the
// installed settings shows the starter lists and grids.
#include "MainFormFixture.h"
#include "support/ProgramRun.h"

#include "logformat/LogLine.h"
#include "pace/TimeText.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTableWidget>
#include <QThread>

#include <csignal>

namespace {

// Processes running the program at hostPath (the run after install starts it detached).
QList<qint64> processesRunning(const QString& hostPath) {
    QList<qint64> found;
    const QString target = QFileInfo(hostPath).canonicalFilePath();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (isPid && QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).symLinkTarget() == target)
            found << pid;
    }
    return found;
}

// Every line of the sample log before its comment is what the program writes itself for the
// line's date, time and distance (Update Log, Import Runs into Log), so that the sample shows
// the log's own format and a run added later lines up with it.
void expectWrittenByTheLogWriter(const QByteArray& log) {
    const QList<QByteArray> lines = log.split('\n');
    EXPECT_GE(lines.size(), 2);
    for (const QByteArray& line : lines.mid(0, lines.size() - 1)) {
        const QList<QByteArray> fields = line.split('\t');
        ASSERT_GE(fields.size(), 3) << line.toStdString();
        const QDate date = QDate::fromString(QString::fromLatin1(fields[0]), QStringLiteral("dd-MMM-yy"));
        const std::optional<double> seconds = pace::ParseTimeText(fields[1].toStdString());
        ASSERT_TRUE(date.isValid() && seconds) << line.toStdString();
        const QByteArray written = logformat::FormatLogLine(settings::LogSettings(), *seconds,
                                                            pace::ReadNumber(fields[2].toStdString()), date);
        EXPECT_EQ(line.left(line.lastIndexOf('\t')).toStdString(),
                  written.left(written.lastIndexOf('\t')).toStdString());
    }
}

class InstallSetTest : public testsupport::MainFormFixture {
protected:
    QString kalvora = root.driveC() + QStringLiteral("/KALVORA");
    QList<qint64> started;

    void TearDown() override {
        for (const qint64 pid : started)
            ::kill(pid_t(pid), SIGTERM);
        MainFormFixture::TearDown();
    }

    // The set's first disk as the installer sees it: Z: is the host's root.
    static QString sourceDisk() {
        return QStringLiteral("Z:") +
               QStringLiteral(INSTALLSET_DIR "/DISK1/").replace(QLatin1Char('/'), QLatin1Char('\\'));
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DOSDRIVES"), root.root());
        env.insert(QStringLiteral("TMPDIR"), root.tempDir());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.root());
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.root() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.root() + QStringLiteral("/config"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DISPLAY"));
        return env;
    }

    testsupport::ProgramRun runInstaller(const QStringList& arguments) const {
        QProcess installer;
        installer.setProcessEnvironment(environment());
        installer.start(QStringLiteral(INSTALL_PROGRAM), arguments);
        return testsupport::finishProgram(installer);
    }
};

TEST_F(InstallSetTest, TheSetInstallsKalvoraWithItsStarterSettings) {
    const QString logPath = root.root() + QStringLiteral("/install.log");
    QDir().mkpath(root.tempDir());
    QProcess installer;
    installer.setProcessEnvironment(environment());
    installer.start(QStringLiteral(INSTALL_PROGRAM),
                    {QStringLiteral("--silent"), QStringLiteral("--run-after"), QStringLiteral("--log"),
                     logPath, sourceDisk()});
    ASSERT_TRUE(installer.waitForFinished(60000));
    const QString log = QString::fromUtf8(testsupport::readAll(logPath));
    ASSERT_EQ(installer.exitCode(), 0) << log.toStdString() << installer.readAllStandardError().toStdString();
    EXPECT_TRUE(log.endsWith(QStringLiteral("Outcome: installation complete\n"))) << log.toStdString();

    // Program, help pages from the second disk, the sample log; all expanded.
    const QString program = kalvora + QStringLiteral("/KALVORA3");
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    EXPECT_TRUE(testsupport::readAll(program).startsWith("\x7f"
                                                         "ELF"));
    EXPECT_EQ(QDir(kalvora + QStringLiteral("/help/kalvora3")).entryList({QStringLiteral("*.html")}),
              QDir(QStringLiteral(KALVORA3_SOURCE_HELP)).entryList({QStringLiteral("*.html")}));
    const QByteArray sample = testsupport::readAll(kalvora + QStringLiteral("/RUNLOG.TXT"));
    EXPECT_TRUE(sample.contains("\tHalf marathon race\r\n"));
    expectWrittenByTheLogWriter(sample);

    // The "Kalvora" menu group with its item, which starts the installed program.
    QStringList items;
    QDirIterator desktopFiles(root.root() + QStringLiteral("/data/applications"),
                              {QStringLiteral("*.desktop")});
    while (desktopFiles.hasNext())
        items << QString::fromUtf8(testsupport::readAll(desktopFiles.next()));
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items[0].contains(QStringLiteral("Name=Kalvora 3.0"))) << items[0].toStdString();
    EXPECT_TRUE(items[0].contains(program)) << items[0].toStdString();

    // The run after install started the installed Kalvora, which keeps running.
    QDeadlineTimer deadline(20000);
    while ((started = processesRunning(program)).isEmpty() && !deadline.hasExpired())
        QThread::msleep(50);
    ASSERT_EQ(started.size(), 1) << "the installed Kalvora is not running";
    QThread::msleep(500);
    EXPECT_EQ(processesRunning(program), started) << "the installed Kalvora ended at once";

    // A first start on the installed settings shows the starter run, lists and grids.
    start();
    EXPECT_EQ(text("TimeRun"), QStringLiteral("50:00"));
    click("Calculate");
    EXPECT_EQ(text("kmpacebox"), QStringLiteral("   5:00 /km"));
    const QStringList distances{"5 km", "10 km", "Half marathon", "Marathon"};
    auto* courses = find<QComboBox>("DistanceBox");
    ASSERT_NE(courses, nullptr);
    QStringList courseNames;
    for (int i = 0; i < courses->count(); ++i)
        courseNames << courses->itemText(i);
    EXPECT_EQ(courseNames, distances);
    EXPECT_EQ(rowNames(find<QTableWidget>("DistGrid")), distances);
    EXPECT_EQ(rowNames(find<QTableWidget>("TimeGrid")), QStringList({"30 minutes", "1 hour", "2 hours"}));
    EXPECT_TRUE(ini().contains("Run Log Directory=C:\\KALVORA\r\n"));
}

// The installed Kalvora running while it is uninstalled: its program stays, named with the
// process that runs it, the record keeps it, and the outcome is not complete; everything else
// goes. Once Kalvora has ended, uninstalling again finishes.
TEST_F(InstallSetTest, UninstallKeepsTheRunningKalvoraUntilItHasEnded) {
    QDir().mkpath(root.tempDir());
    const testsupport::ProgramRun installed = runInstaller({QStringLiteral("--silent"), sourceDisk()});
    ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
    const QString program = kalvora + QStringLiteral("/KALVORA3");
    QProcess running;
    running.setProcessEnvironment(environment());
    running.start(program, {});
    ASSERT_TRUE(running.waitForStarted(10000));
    started << running.processId();
    const QStringList uninstall{QStringLiteral("--uninstall"), QStringLiteral("C:\\KALVORA"), QStringLiteral("--silent")};

    const testsupport::ProgramRun first = runInstaller(uninstall);
    EXPECT_EQ(first.exitCode, 1) << first.err.toStdString();
    EXPECT_TRUE(first.err.contains(QStringLiteral("Kept, in use by KALVORA3 (process %1): C:\\KALVORA\\KALVORA3")
                                       .arg(running.processId())))
        << first.err.toStdString();
    EXPECT_TRUE(first.err.endsWith(QStringLiteral("Outcome: uninstallation not complete\n"))) << first.err.toStdString();
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    EXPECT_EQ(running.state(), QProcess::Running);
    EXPECT_FALSE(QFileInfo::exists(kalvora + QStringLiteral("/help")));
    EXPECT_FALSE(QFileInfo::exists(kalvora + QStringLiteral("/RUNLOG.TXT")));
    EXPECT_FALSE(QFileInfo::exists(root.root() + QStringLiteral("/data/applications")));
    EXPECT_TRUE(testsupport::readAll(kalvora + QStringLiteral("/INSTALL.LOG")).contains("file\tC:\\KALVORA\\KALVORA3\t"));

    running.terminate();
    ASSERT_TRUE(running.waitForFinished(10000));
    const testsupport::ProgramRun second = runInstaller(uninstall);
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(kalvora)) << second.err.toStdString();
}

} // namespace

// Installs and uninstalls ended by SIGKILL or SIGTERM at random moments: whatever the moment,
// the record covers every file the installation left, the next run leaves no temporary, and an
// uninstall (itself killed or not) brings the machine back to its start.
//
// KILL_ROUNDS in the environment sets the number of kills of each signal (a few here; a long
// measurement by hand: KILL_ROUNDS=130).
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr int SmallFiles = 40;
constexpr int DefaultRounds = 12;

class InterruptedInstallTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    QString runtimeDir = root.root() + QStringLiteral("/run");
    QString setup = root.driveC() + QStringLiteral("/SETUP");
    QString dest = root.driveC() + QStringLiteral("/PROG");

    void SetUp() override {
        QDir().mkpath(runtimeDir);
        QDir().mkpath(setup);
        QDir().mkpath(root.driveC() + QStringLiteral("/WINDOWS/SYSTEM"));
        QByteArray copy = "[Basic]\r\nShowHelp=0\r\n[MainWindow]\r\nStartDestDir=C:\\PROG\r\n[FileCopy]\r\n";
        for (int i = 1; i <= SmallFiles; ++i) {
            const QByteArray name = "F" + QByteArray::number(i) + ".DAT";
            testsupport::writeAll(setup + u'/' + QString::fromLatin1(name), QByteArray(3000 + i, char('a' + i % 26)));
            // Every fourth file in a folder of its own below the destination.
            copy += QByteArray::number(i) + "=(4000,[r]\\" + name + (i % 4 == 0 ? ",[t]\\DATA" : ",[t]") + ",,1,,)\r\n";
        }
        testsupport::writeAll(setup + QStringLiteral("/BIG.DAT"), QByteArray(16 << 20, 'b'));
        copy += QByteArray::number(SmallFiles + 1) + "=(16777216,[r]\\BIG.DAT,[t],,1,,)\r\n";
        testsupport::writeAll(setup + QStringLiteral("/INSTALL.INF"), copy);
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DOSDRIVES"), root.root());
        env.insert(QStringLiteral("TMPDIR"), root.tempDir());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.root() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.root() + QStringLiteral("/config"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.remove(QStringLiteral("DISPLAY"));
        return env;
    }

    static QStringList installArguments() { return {QStringLiteral("--silent"), QStringLiteral("C:\\SETUP\\")}; }
    static QStringList uninstallArguments() {
        return {QStringLiteral("--uninstall"), QStringLiteral("C:\\PROG"), QStringLiteral("--silent")};
    }

    // Runs the program to its end: its exit code.
    int run(const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(INSTALL_PROGRAM), arguments);
        process.waitForFinished(60000);
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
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

    // Relative path and bytes of every file (and folder, bytes empty) under the drive root, but
    // the runtime and temporary folders.
    QMap<QString, QByteArray> tree() const {
        QMap<QString, QByteArray> items;
        QDirIterator it(root.root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            const QString relative = QDir(root.root()).relativeFilePath(info.filePath());
            if (relative.startsWith(QLatin1String("run")) || relative.startsWith(QLatin1String("tmp")))
                continue;
            items[relative] = info.isDir() ? QByteArray("/") : testsupport::readAll(info.filePath());
        }
        return items;
    }

    // What on disk under the destination the record does not name: files not in a "file" or
    // "temp" line, folders not in a "dir" line.
    QStringList uncovered() const {
        if (!QFileInfo::exists(dest))
            return {};
        QSet<QString> covered{QStringLiteral("INSTALL.LOG")};
        for (const QByteArray& line : testsupport::readAll(dest + QStringLiteral("/INSTALL.LOG")).split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() < 2 || !fields[1].startsWith("C:\\PROG"))
                continue;
            const QString path = QString::fromUtf8(fields[1].mid(8)).replace(u'\\', u'/');
            const QString relative = path.startsWith(u'/') ? path.mid(1) : path;
            if (fields[0] == "file" || fields[0] == "dir")
                covered.insert(relative.isEmpty() ? QStringLiteral(".") : relative);
            else if (fields[0] == "temp" && fields.size() == 3)
                covered.insert(QFileInfo(relative).path() == u"." ? QString::fromUtf8(fields[2])
                                                                  : QFileInfo(relative).path() + u'/' +
                                                                        QString::fromUtf8(fields[2]));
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
            if (relative.startsWith(QLatin1String("run/")))
                continue;
            if (relative.startsWith(QLatin1String("tmp/")) || info.fileName().startsWith(u'.'))
                found << relative;
        }
        return found;
    }

    static int rounds() {
        const int asked = qEnvironmentVariableIntValue("KILL_ROUNDS");
        return asked > 0 ? asked : DefaultRounds;
    }
};

struct Tally {
    int uncovered = 0;
    int temporariesLeft = 0;
    int notRestored = 0;
};

TEST_F(InterruptedInstallTest, AKillAtAnyMomentLeavesNothingTheRecordAndTheNextRunDoNotCover) {
    const QMap<QString, QByteArray> start = tree();
    const qint64 installSpan = duration(installArguments());
    const qint64 uninstallSpan = duration(uninstallArguments());
    ASSERT_EQ(tree(), start) << "a whole install and uninstall leave the machine as it was";

    QMap<int, Tally> tallies;
    for (int round = 0; round < 2 * rounds(); ++round) {
        const int signal = round % 2 == 0 ? SIGKILL : SIGTERM;
        Tally& tally = tallies[signal];
        runAndKill(installArguments(), signal, installSpan);
        const QStringList stray = uncovered();
        tally.uncovered += !stray.isEmpty();
        EXPECT_TRUE(stray.isEmpty()) << "round " << round << ": " << stray.join(u' ').toStdString();
        // Every third round a second installation runs first (and finishes what the killed one
        // left); every other round a killed uninstall comes before the last one.
        if (round % 3 == 0) {
            EXPECT_EQ(run(installArguments()), 0);
            const QStringList left = temporaries();
            tally.temporariesLeft += !left.isEmpty();
            EXPECT_TRUE(left.isEmpty()) << "round " << round << ": " << left.join(u' ').toStdString();
        }
        if (round % 2 == 1)
            runAndKill(uninstallArguments(), signal, uninstallSpan);
        run(uninstallArguments());
        const QStringList left = temporaries();
        tally.temporariesLeft += !left.isEmpty();
        EXPECT_TRUE(left.isEmpty()) << "round " << round << ": " << left.join(u' ').toStdString();
        const bool restored = tree() == start;
        tally.notRestored += !restored;
        EXPECT_TRUE(restored) << "round " << round << ": " << QStringList(tree().keys()).join(u' ').toStdString();
        if (!restored)
            break;
    }
    for (auto it = tallies.cbegin(); it != tallies.cend(); ++it)
        std::printf("%s, %d kills: files not covered %d, runs leaving temporaries %d, not back to start %d\n",
                    it.key() == SIGKILL ? "SIGKILL" : "SIGTERM", rounds(), it->uncovered, it->temporariesLeft,
                    it->notRestored);
}

} // namespace

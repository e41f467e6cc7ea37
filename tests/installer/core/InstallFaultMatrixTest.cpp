// SPDX-License-Identifier: GPL-3.0-or-later
// The installer's faults end to end, unattended: the install program runs as a process against
// real failures (a full file system, a source it may not read, a termination signal half-way
// through a file, a destination another program holds, damaged compressed files). Whatever
// fails, the files before it stay whole, the failing destination keeps what it had, and no
// temporary file is left.
#include "InstallProgramFixture.h"
#include "support/SzddBytes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray patterned(qsizetype size, int seed) {
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(i * seed + (i >> 9));
    return data;
}

class InstallFaultMatrixTest : public testsupport::InstallProgramFixture {
protected:
    QString setup = root.driveC() + QStringLiteral("/SETUP");
    QString dest = root.driveC() + QStringLiteral("/PROG");
    QByteArray first = patterned(20000, 7);
    QByteArray previous = "the previous content of B.DAT\r\n";

    void SetUp() override {
        InstallProgramFixture::SetUp();
        QDir().mkpath(setup);
        QDir().mkpath(dest);
    }

    // A.DAT, then the file under test as B.DAT (declared small: the space check passes).
    void writeTwoFileSetup(const QByteArray& second, const QByteArray& secondSource = "B.DAT") {
        testsupport::writeAll(setup + QStringLiteral("/A.DAT"), first);
        if (!second.isNull())
            testsupport::writeAll(setup + QLatin1Char('/') + QString::fromLatin1(secondSource), second);
        writeSetup("[MainWindow]\r\nStartDestDir=C:\\PROG\r\n[FileCopy]\r\n1=(10,[r]\\A.DAT,[t],A)\r\n"
                   "2=(10,[r]\\" +
                   secondSource + ",[t],B)\r\n");
        testsupport::writeAll(dest + QStringLiteral("/B.DAT"), previous);
    }

    QStringList silentArguments() const {
        return {QStringLiteral("--silent"), QStringLiteral("--log"), logPath, QStringLiteral("C:\\SETUP\\")};
    }

    // The copies landed as far as the failure and no further; nothing else is in the folder but
    // the installation record (which a full disk may have kept from being written).
    void expectEarlierFilesAndPreviousContent(const QString& folder) const {
        EXPECT_EQ(testsupport::readAll(folder + QStringLiteral("/A.DAT")), first);
        EXPECT_EQ(testsupport::readAll(folder + QStringLiteral("/B.DAT")), previous);
        QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        entries.removeAll(QStringLiteral("INSTALL.LOG"));
        EXPECT_EQ(entries, QStringList({QStringLiteral("A.DAT"), QStringLiteral("B.DAT")}));
        EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(u' ').toStdString();
    }
};

// The shell command that mounts a small tmpfs on the destination in a mount namespace of its
// own, fills it with the prepared files, runs the installer and copies what it left out again:
// the namespace (and the mount) end with the command, whatever happens to the test.
constexpr char FullDiskScript[] = R"(set -e
dest=$1 prepared=$2 out=$3
shift 3
mount -t tmpfs -o size=128k tmpfs "$dest"
cp -a "$prepared/." "$dest/"
set +e
"$@"
status=$?
cp -a "$dest/." "$out/"
exit $status
)";

// unshare's arguments for a mount namespace this user may make, or nothing with the reason.
std::optional<QStringList> mountNamespace(QString& reason) {
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty()) {
        reason = QStringLiteral("no unshare on this host");
        return std::nullopt;
    }
    const QStringList arguments =
        ::geteuid() == 0 ? QStringList{QStringLiteral("--mount")}
                         : QStringList{QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                                       QStringLiteral("--mount")};
    QProcess probe;
    probe.start(QStringLiteral("unshare"),
                arguments + QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                        QStringLiteral("mount -t tmpfs tmpfs /mnt")});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0) {
        reason = QStringLiteral("this host allows no tmpfs mount in a mount namespace (%1); the full disk is "
                                "covered by the copy engine's failing file double")
                     .arg(QString::fromUtf8(probe.readAllStandardError()).trimmed());
        return std::nullopt;
    }
    return arguments;
}

TEST_F(InstallFaultMatrixTest, AFullDiskStopsWith425AndKeepsEveryEarlierFile) {
    QString reason;
    const std::optional<QStringList> unshare = mountNamespace(reason);
    if (!unshare)
        GTEST_SKIP() << reason.toStdString();
    // B.DAT is larger than the whole file system: it fills part-way through.
    writeTwoFileSetup(patterned(400000, 11));
    const QString prepared = root.root() + QStringLiteral("/prepared");
    const QString out = root.root() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().rename(dest, prepared));
    QDir().mkpath(dest);
    QDir().mkpath(out);
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral("unshare"),
                  *unshare +
                      QStringList{QStringLiteral("sh"), QStringLiteral("-c"), QLatin1String(FullDiskScript),
                                  QStringLiteral("sh"), dest, prepared, out,
                                  QStringLiteral(INSTALL_PROGRAM)} +
                      silentArguments());
    const testsupport::ProgramRun result = finish(process);
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Unable to write to disk."))) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("A.DAT, 20000 bytes, copied"))) << log().toStdString();
    expectEarlierFilesAndPreviousContent(out);
}

// The command that runs the rest as the unprivileged user "nobody", or nothing with the reason.
std::optional<QStringList> asNobody(QString& reason) {
    if (::geteuid() != 0)
        return QStringList{};
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
        reason = QStringLiteral(
            "no setpriv to drop root's rights; the copy engine's failing file double covers it");
        return std::nullopt;
    }
    return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                       QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
}

// Hands the whole drive root to the user "nobody" (when root), as a user's own files are.
void giveTo(uid_t user, const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    ASSERT_EQ(::chown(path.constData(), user, gid_t(user)), 0) << path.constData();
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.isDir() && !entry.isSymLink())
            giveTo(user, entry.filePath());
        else
            ASSERT_EQ(::lchown(QFile::encodeName(entry.filePath()).constData(), user, gid_t(user)), 0);
    }
}

TEST_F(InstallFaultMatrixTest, AnUnreadableSourceIs628AndUnattendedAborts) {
    QString reason;
    const std::optional<QStringList> prefix = asNobody(reason);
    if (!prefix)
        GTEST_SKIP() << reason.toStdString();
    writeTwoFileSetup(patterned(5000, 3));
    if (::geteuid() == 0)
        giveTo(65534, root.root());
    // The source's own owner may not read it: mode 000 binds everyone but root.
    ASSERT_EQ(::chmod(QFile::encodeName(setup + QStringLiteral("/B.DAT")).constData(), 0), 0);
    QProcess process;
    process.setProcessEnvironment(environment());
    const QStringList command = *prefix + QStringList{QStringLiteral(INSTALL_PROGRAM)} + silentArguments();
    process.start(command.first(), command.mid(1));
    const testsupport::ProgramRun result = finish(process);
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Unable to open source file."))) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("C:\\SETUP\\B.DAT"))) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Access denied"))) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Abort"))) << log().toStdString();
    expectEarlierFilesAndPreviousContent(dest);
}

TEST_F(InstallFaultMatrixTest, SigtermInTheMiddleOfALargeFileKeepsTheEarlierFiles) {
    // B.DAT's source is a pipe: the test feeds it half a megabyte, then stops the installer.
    writeTwoFileSetup(QByteArray());
    const QByteArray fifo = QFile::encodeName(setup + QStringLiteral("/B.DAT"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral(INSTALL_PROGRAM), silentArguments());
    ASSERT_TRUE(process.waitForStarted());
    // The installer may open the source more than once (its name, then its bytes): a write
    // finding no reader starts over on the next open.
    const sighandler_t oldPipe = std::signal(SIGPIPE, SIG_IGN);
    const QByteArray chunk = patterned(4096, 5);
    int writer = -1;
    qsizetype written = 0;
    QDeadlineTimer deadline(30000);
    while (written < 512 * 1024 && !deadline.hasExpired()) {
        if (writer < 0 && (writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK)) < 0) {
            QThread::msleep(10);
            continue;
        }
        const ssize_t n = ::write(writer, chunk.constData(), size_t(chunk.size()));
        if (n > 0) {
            written += n;
        } else if (errno == EPIPE) {
            ::close(writer);
            writer = -1;
            written = 0;
        } else {
            QThread::msleep(2);
        }
    }
    ASSERT_GE(written, 512 * 1024);
    ::kill(pid_t(process.processId()), SIGTERM);
    const testsupport::ProgramRun result = finish(process);
    ::close(writer);
    std::signal(SIGPIPE, oldPipe);
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    const QString stopped =
        QStringLiteral("install: stopped by SIGTERM; temporary copies removed, installation not complete\n");
    EXPECT_TRUE(log().endsWith(stopped)) << log().toStdString();
    EXPECT_EQ(log().count(QStringLiteral("stopped by")), 1) << log().toStdString();
    ::unlink(fifo.constData());
    expectEarlierFilesAndPreviousContent(dest);
}

TEST_F(InstallFaultMatrixTest, ADestinationInUseIsSkippedWithANoteNeverHalfWritten) {
    writeTwoFileSetup(patterned(300000, 13));
    // Another program holds B.DAT open for writing for as long as the installer runs.
    QProcess holder;
    holder.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"), QStringLiteral("exec 3>>\"$0\"; echo held; exec sleep 60"),
                  dest + QStringLiteral("/B.DAT")});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    const testsupport::ProgramRun result = run(silentArguments());
    holder.kill();
    holder.waitForFinished();
    // The earlier B.DAT is still there instead of the set's: not a complete installation.
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("C:\\PROG\\B.DAT"))) << log().toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("in use"), Qt::CaseInsensitive)) << log().toStdString();
    EXPECT_TRUE(log().endsWith(QStringLiteral(
        "Outcome: installation not complete, 1 of the selected files not in place: C:\\PROG\\B.DAT\n")))
        << log().toStdString();
    expectEarlierFilesAndPreviousContent(dest);
}

TEST_F(InstallFaultMatrixTest, CorruptAndTruncatedSzddFilesGiveTheLzTextAndLeaveNothingPartial) {
    const QByteArray whole = testsupport::szddLiterals(patterned(100000, 17), 'T');
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Corrupt: the header promises more than the data holds. Truncated: the file ends early.
    const Case cases[] = {{"corrupt", testsupport::szddLiterals(patterned(1000, 17), 'T', 900000)},
                          {"truncated", whole.left(whole.size() / 2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeTwoFileSetup(c.bytes, "B.DA_");
        QFile::remove(logPath);
        const testsupport::ProgramRun result = run(silentArguments());
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        EXPECT_TRUE(log().contains(QStringLiteral("C:\\SETUP\\B.DA_"))) << log().toStdString();
        EXPECT_TRUE(log().contains(QStringLiteral("Corrupt compressed source file format.")))
            << log().toStdString();
        expectEarlierFilesAndPreviousContent(dest);
    }
}

} // namespace

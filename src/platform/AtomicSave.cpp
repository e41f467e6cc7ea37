// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AtomicSave.h"

#include "platform/AbandonedFile.h"
#include "platform/PathSafety.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const QString TemporaryMark = QStringLiteral(".~save-");
constexpr int RandomLength = 8;

QString systemReason(const QString& what, int error) {
    return QStringLiteral("%1: %2").arg(what, qt_error_string(error));
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// Closes the descriptor on every path out.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    void reset(int fd) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// A fresh temporary name beside the file at path.
QString randomName(const QString& path) {
    static const char Alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString name = path + TemporaryMark;
    for (int i = 0; i < RandomLength; ++i)
        name += QLatin1Char(Alphabet[QRandomGenerator::global()->bounded(int(sizeof Alphabet - 1))]);
    return name;
}

// The folder's files whose names match the wildcard pattern and the test, as far as no process
// holds them any more, go.
template <typename Test>
void removeAbandonedMatching(const QString& folder, const QString& pattern, Test isTemporary) {
    for (const QString& entry : QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden)) {
        if (isTemporary(entry))
            removeIfAbandoned(folder + QLatin1Char('/') + entry);
    }
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

// An unnamed file in the folder, locked before it has a name; -1 where the file system has no
// unnamed files.
int openUnnamed(const QString& folder) {
#ifdef O_TMPFILE
    const int fd = ::open(encoded(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd >= 0 && ::flock(fd, LOCK_EX) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
#else
    Q_UNUSED(folder);
    errno = EOPNOTSUPP;
    return -1;
#endif
}

bool unnamedFilesUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Gives the unnamed file its temporary name; false (errno set) when it cannot.
bool linkUnnamed(int fd, const QString& temporary) {
    const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, procPath.constData(), AT_FDCWD, encoded(temporary).constData(),
                    AT_SYMLINK_FOLLOW) == 0;
}

} // namespace

bool isSaveTemporaryOf(const QString& fileName, const QString& candidate) {
    return isRandomNameAfter(fileName + TemporaryMark, RandomLength, candidate);
}

void removeStaleSaveTemporaries(const QString& folder) {
    removeAbandonedMatching(folder, QLatin1Char('*') + TemporaryMark + QLatin1Char('*'),
                            [](const QString& entry) {
                                const qsizetype mark = entry.lastIndexOf(TemporaryMark);
                                return mark > 0 && isSaveTemporaryOf(entry.left(mark), entry);
                            });
}

namespace {

struct Target {
    QString path;
    QString folder;
    bool exists = false;
    mode_t mode = 0;
};

// Writes the bytes to a locked temporary file beside the target and renames it over the target.
// An unnamed file (given its name once complete) leaves nothing behind however early a kill
// comes; where the file system or a missing /proc has none, a named one is made and locked at once.
std::optional<QString> replaceFile(const Target& target, const QByteArray& bytes, bool unnamedWanted) {
    QString temporary;
    Descriptor fd(unnamedWanted ? openUnnamed(target.folder) : -1);
    const bool unnamed = fd.get() >= 0;
    if (unnamedWanted && !unnamed && !unnamedFilesUnsupported(errno))
        return systemReason(QStringLiteral("No new file can be made in its folder"), errno);
    if (!unnamed) {
        temporary = randomName(target.path);
        fd.reset(::open(encoded(temporary).constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666));
        if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX) != 0)
            return systemReason(QStringLiteral("No new file can be made in its folder"), errno);
    }
    const auto failAndClean = [&](const QString& what) -> std::optional<QString> {
        const int error = errno;
        if (!temporary.isEmpty())
            ::unlink(encoded(temporary).constData());
        return systemReason(what, error);
    };

    if (!writeAll(fd.get(), bytes))
        return failAndClean(QStringLiteral("The file cannot be written"));
    if (target.exists && ::fchmod(fd.get(), target.mode & 07777) != 0)
        return failAndClean(QStringLiteral("Its permissions cannot be kept"));
    if (::fsync(fd.get()) != 0)
        return failAndClean(QStringLiteral("The file cannot be written"));

    for (int attempt = 0; unnamed && temporary.isEmpty(); ++attempt) {
        const QString name = randomName(target.path);
        if (linkUnnamed(fd.get(), name))
            temporary = name;
        else if (errno == ENOENT)
            return replaceFile(target, bytes, false); // no /proc to name the file through
        else if (errno != EEXIST || attempt == 16)
            return systemReason(QStringLiteral("No new file can be made in its folder"), errno);
    }
    if (::rename(encoded(temporary).constData(), encoded(target.path).constData()) != 0)
        return failAndClean(QStringLiteral("The file cannot be replaced"));

    // The rename itself reaches the disk with the folder.
    const Descriptor folderFd(::open(encoded(target.folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() >= 0)
        ::fsync(folderFd.get());
    return std::nullopt;
}

} // namespace

std::optional<QString> saveAtomically(const QString& hostPath, const QByteArray& bytes, LinkAtName link,
                                      LeftTemporaries left) {
    const std::optional<PathStatus> atName = hostInspector().status(hostPath);
    const bool isLink = atName && atName->isLink();
    if (isLink && link == LinkAtName::FollowTrusted && !hostInspector().trusted(atName->owner))
        return QStringLiteral("It is a symbolic link that another user made");
    Target target;
    const bool follow = isLink && link == LinkAtName::FollowTrusted && QFileInfo::exists(hostPath);
    target.path = follow ? QFileInfo(hostPath).canonicalFilePath() : hostPath;
    const QFileInfo info(target.path);
    target.folder = info.absolutePath();

    struct stat existing {};
    target.exists = !(isLink && !follow) && ::stat(encoded(target.path).constData(), &existing) == 0;
    target.mode = existing.st_mode;
    if (target.exists) {
        // Opening for writing asks the file system itself, with this process's own rights.
        const Descriptor probe(::open(encoded(target.path).constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
        if (probe.get() < 0)
            return errno == EACCES || errno == EPERM
                       ? QStringLiteral("The file is read-only")
                       : systemReason(QStringLiteral("The file cannot be written"), errno);
    }
    // The temporary files of earlier saves of the file that no process holds any more go.
    const QString fileName = info.fileName();
    if (left == LeftTemporaries::Remove)
        removeAbandonedMatching(
            target.folder, fileName + TemporaryMark + QLatin1Char('*'),
            [&fileName](const QString& entry) { return isSaveTemporaryOf(fileName, entry); });
    return replaceFile(target, bytes, true);
}

} // namespace platform

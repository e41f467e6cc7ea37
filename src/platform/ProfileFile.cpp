// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProfileFile.h"

#include "platform/AtomicSave.h"
#include "platform/FileService.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// What identifies one state of a file on disk: any write, rename over it or change of its
// attributes gives another stamp.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& other) const {
        const auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return exists == other.exists && device == other.device && inode == other.inode &&
               size == other.size && same(modified, other.modified) && same(changed, other.changed);
    }
};

FileStamp stampOf(const struct stat& info) {
    return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

FileStamp stampOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return stampOf(info);
}

// The clock file times are taken from: it advances in ticks of a few milliseconds.
timespec fileClockNow() {
    timespec now{};
#ifdef CLOCK_REALTIME_COARSE
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
#else
    ::clock_gettime(CLOCK_REALTIME, &now);
#endif
    return now;
}

bool before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

struct FileRead {
    FileStamp stamp;
    QByteArray bytes;
    std::optional<QString> failure; // set when an existing file could not be read
    bool missing = false;           // there is no such file
    // A later change is bound to change the stamp: the file was last changed before the clock
    // tick in which it was read. A change within that tick could keep every field of the stamp.
    bool settled = false;
};

// Reasons in words and without the path: the caller names the file, in the form its user knows.
const QString FolderInTheWay = QStringLiteral("A folder of that name is in the way");

QString unreadable(int error) {
    return QStringLiteral("The file cannot be read (%1)").arg(qt_error_string(error).toLower());
}

FileRead readStamped(const QString& path) {
    FileRead read;
    const timespec start = fileClockNow();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            read.failure = unreadable(errno);
            read.stamp = stampOf(path);
        } else {
            read.missing = true;
        }
        read.settled = !read.failure;
        return read;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        read.failure = S_ISDIR(info.st_mode) ? FolderInTheWay : unreadable(errno);
        ::close(fd);
        return read;
    }
    read.stamp = stampOf(info);
    // Room for the whole file at once: the document keeps these bytes, without slack.
    read.bytes.reserve(info.st_size);
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            read.failure = unreadable(errno);
            break;
        }
        if (got == 0)
            break;
        read.bytes.append(buffer, got);
    }
    ::close(fd);
    read.settled = !read.failure && before(info.st_ctim, start);
    return read;
}

// Creates a folder and its missing parents. Empty on success, else the reason.
std::optional<QString> makeFolders(const QString& folder) {
    if (makeHostFolders(folder) == DosError::None)
        return std::nullopt;
    // errno still tells the host's reason.
    if (errno == ENOTDIR)
        return QStringLiteral("A file is in the way of its folder");
    return QStringLiteral("Its folder cannot be created (%1)").arg(qt_error_string(errno).toLower());
}

} // namespace

// One state of the file as read, parsed.
struct ProfileFile::Loaded {
    FileStamp stamp;
    bool settled = false;
    QByteArray bytes;
    std::shared_ptr<const ProfileDocument> document;
};

ProfileFile::ProfileFile(QString hostPath, QByteArray whenMissing)
    : m_path(std::move(hostPath)), m_whenMissing(std::move(whenMissing)) {}

std::shared_ptr<const ProfileDocument> ProfileFile::documentFor(const QByteArray& bytes) const {
    // Bytes read again unchanged need no new parse.
    if (m_loaded && m_loaded->bytes == bytes)
        return m_loaded->document;
    return std::make_shared<const ProfileDocument>(ProfileDocument::parse(bytes));
}

std::shared_ptr<const ProfileDocument> ProfileFile::document() const {
    if (m_loaded && m_loaded->settled && stampOf(m_path) == m_loaded->stamp)
        return m_loaded->document;
    FileRead read = readStamped(m_path);
    if (read.failure)
        read.bytes.clear();
    if (read.missing)
        read.bytes = m_whenMissing;
    auto document = documentFor(read.bytes);
    m_loaded =
        std::make_shared<const Loaded>(Loaded{read.stamp, read.settled, std::move(read.bytes), document});
    return document;
}

QString ProfileFile::readString(const QString& section, const QString& key, const QString& defaultValue,
                                int bufferSize) const {
    return document()->readString(section, key, defaultValue, bufferSize);
}

int ProfileFile::readInt(const QString& section, const QString& key, int defaultValue) const {
    return document()->readInt(section, key, defaultValue);
}

std::optional<ProfileError> ProfileFile::writeString(const QString& section, const QString& key,
                                                     const QString& value) const {
    return update({{section, key, value}});
}

std::optional<ProfileError> ProfileFile::update(const std::vector<ProfileWrite>& writes) const {
    const auto fail = [this](const QString& reason) { return ProfileError{m_path, reason}; };
    for (const ProfileWrite& write : writes) {
        const QString problem = ProfileDocument::storageProblem(write.section, write.key);
        if (!problem.isEmpty())
            return fail(problem);
    }

    const QFileInfo info(m_path);
    if (info.isDir())
        return fail(FolderInTheWay);
    // Never replace a file that could not be read: its other keys would be lost.
    FileRead read = readStamped(m_path);
    if (read.failure)
        return fail(*read.failure);
    if (read.missing)
        read.bytes = m_whenMissing;

    ProfileDocument changed = *documentFor(read.bytes);
    for (const ProfileWrite& write : writes) {
        if (write.remove)
            changed.removeKey(write.section, write.key, write.emptySection);
        else
            changed.setValue(write.section, write.key, write.value);
    }
    QByteArray bytes = changed.serialize();

    if (auto reason = makeFolders(info.absolutePath()))
        return fail(*reason);
    if (auto reason = saveAtomically(m_path, bytes))
        return fail(*reason);
    // What was just written is what the next read finds, unless the file changes again.
    m_loaded =
        std::make_shared<const Loaded>(Loaded{stampOf(m_path), false, std::move(bytes),
                                              std::make_shared<const ProfileDocument>(std::move(changed))});
    return std::nullopt;
}

} // namespace platform

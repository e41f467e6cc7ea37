// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileService.h"

#include "platform/AbandonedFile.h"
#include "platform/PathSafety.h"
#include "platform/TerminationCleanup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {

// Large enough that a big file costs few system calls, small enough to stay in the cache.
constexpr std::int64_t BufferSize = 512 * 1024;
constexpr int TemporaryRandomLength = 6;
// A file handed over with this much written is sent on to the disk at once.
constexpr std::int64_t EarlyWriteBack = 1024 * 1024;
constexpr char AttributeName[] = "user.DOSATTRIB";
constexpr unsigned KeptInAttribute = DosAttribute::Hidden | DosAttribute::System | DosAttribute::Archive;

QByteArray hostName(const QString& path) {
    return QFile::encodeName(path);
}

// The times utimensat takes to give a file the stamp as its last-written date (the access time
// left alone); false when the stamp is no date.
bool modificationTimes(DosStamp stamp, struct timespec (&times)[2]) {
    const std::optional<qint64> seconds = secondsFromDosStamp(stamp);
    if (!seconds)
        return false;
    times[0] = {0, UTIME_OMIT};
    times[1] = {time_t(*seconds), 0};
    return true;
}

// The stamps worked out, for the zone TZ named when they were. A set's files share a handful of
// dates, and a date through QDateTime costs more than the rest of a small file's copy.
struct StampSeconds {
    static constexpr std::size_t Limit = 4096; // forgotten all at once beyond it
    std::string zone;
    std::unordered_map<std::uint32_t, std::optional<qint64>> seconds;
};

// An open host file, buffered. Reads and writes keep apart: read-ahead is only ever read, and
// only what was written is ever written out, so closing a file that was read writes nothing.
class HostOpenFile : public OpenFile {
public:
    explicit HostOpenFile(int fd) : m_fd(fd) {}
    ~HostOpenFile() override {
        flushWrites();
        ::close(m_fd);
    }

    std::int64_t read(char* buffer, std::int64_t size) override {
        if (!flushWrites())
            return -1;
        std::int64_t done = 0;
        while (done < size) {
            if (m_readStart == m_readEnd && !fill())
                return done > 0 ? done : (m_error ? -1 : 0);
            const std::int64_t n = std::min(size - done, m_readEnd - m_readStart);
            std::memcpy(buffer + done, m_readAhead.get() + m_readStart, std::size_t(n));
            m_readStart += n;
            done += n;
        }
        return done;
    }

    std::int64_t write(const char* data, std::int64_t size) override {
        if (m_error || !dropReadAhead())
            return -1;
        std::int64_t done = 0;
        while (done < size) {
            if (std::int64_t(m_pending.size()) == BufferSize && !flushWrites())
                return done;
            const std::int64_t n = std::min(size - done, BufferSize - std::int64_t(m_pending.size()));
            m_pending.insert(m_pending.end(), data + done, data + done + n);
            done += n;
        }
        return done;
    }

    bool seekToEnd() override {
        if (!flushWrites())
            return false;
        m_readStart = m_readEnd = 0;
        return ::lseek(m_fd, 0, SEEK_END) >= 0 || fail();
    }

    bool commit() override {
        if (!flushWrites())
            return false;
        return ::fsync(m_fd) == 0 || errno == EINVAL || fail();
    }

    bool handOver() override {
        if (!flushWrites())
            return false;
        // A large file starts on its way to the disk now, while the next ones are copied: the
        // batch's flush then has less left to wait for. Small ones wait for it together.
        if (m_written >= EarlyWriteBack)
            ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        return true;
    }

    std::optional<DosStamp> stamp() override {
        struct stat st {};
        if (::fstat(m_fd, &st) != 0) {
            fail();
            return std::nullopt;
        }
        m_sizeSeen = std::int64_t(st.st_size);
        m_permissionsSeen = unsigned(st.st_mode & 07777);
        return dosStampFromSeconds(st.st_mtim.tv_sec);
    }

    int error() const override { return m_error; }

    std::optional<unsigned> permissions() override {
        if (!m_permissionsSeen) {
            struct stat st {};
            if (::fstat(m_fd, &st) != 0)
                return std::nullopt;
            m_permissionsSeen = unsigned(st.st_mode & 07777);
        }
        return m_permissionsSeen;
    }

    bool setPermissions(unsigned mode) override { return ::fchmod(m_fd, mode_t(mode)) == 0; }

    bool setStamp(DosStamp stamp) override {
        struct timespec times[2];
        return modificationTimes(stamp, times) && ::futimens(m_fd, times) == 0;
    }

private:
    bool fail() {
        m_error = dosErrorFromErrno(errno);
        return false;
    }

    bool fill() {
        if (!m_readAhead) {
            // As large as the file (and one more byte to see its end in one read), up to the
            // buffer's size: a small file costs no large, cleared allocation. The size its date
            // was read with serves: it only sizes the buffer.
            struct stat st {};
            if (m_sizeSeen < 0 && ::fstat(m_fd, &st) == 0)
                m_sizeSeen = std::int64_t(st.st_size);
            const std::int64_t size = m_sizeSeen >= 0 ? m_sizeSeen + 1 : BufferSize;
            m_readSize = std::clamp<std::int64_t>(size, 4096, BufferSize);
            m_readAhead = std::make_unique_for_overwrite<char[]>(std::size_t(m_readSize));
        }
        m_readStart = m_readEnd = 0;
        for (;;) {
            const ssize_t n = ::read(m_fd, m_readAhead.get(), std::size_t(m_readSize));
            if (n >= 0) {
                m_readEnd = n;
                return n > 0;
            }
            if (errno != EINTR)
                return fail();
        }
    }

    // A write goes where the caller has read to, not past the bytes read ahead.
    bool dropReadAhead() {
        if (m_readStart == m_readEnd)
            return true;
        const off_t back = off_t(m_readEnd - m_readStart);
        m_readStart = m_readEnd = 0;
        return ::lseek(m_fd, -back, SEEK_CUR) >= 0 || fail();
    }

    // Writes collected bytes; a short write keeps the rest and fails.
    bool flushWrites() {
        std::size_t written = 0;
        while (written < m_pending.size()) {
            const ssize_t n = ::write(m_fd, m_pending.data() + written, m_pending.size() - written);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n == 0)
                    errno = ENOSPC;
                m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(written));
                return fail();
            }
            written += std::size_t(n);
        }
        m_written += std::int64_t(written);
        m_pending.clear();
        return true;
    }

    int m_fd;
    std::unique_ptr<char[]> m_readAhead;
    std::int64_t m_readSize = 0;
    std::int64_t m_readStart = 0;
    std::int64_t m_readEnd = 0;
    std::vector<char> m_pending;
    std::int64_t m_written = 0; // bytes written out
    std::int64_t m_sizeSeen = -1; // what the last look at the file found
    std::optional<unsigned> m_permissionsSeen;
    int m_error = DosError::None;
};

// chmod of the entry at the name, never of what a link there points to. Where the C library
// cannot do that by name (it needs /proc, or a kernel with fchmodat2), the file is opened
// without following a link and changed through its descriptor.
bool chmodNoFollow(const QByteArray& name, mode_t mode) {
    if (::fchmodat(AT_FDCWD, name.constData(), mode, AT_SYMLINK_NOFOLLOW) == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool changed = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fchmod(fd, mode) == 0;
    ::close(fd);
    return changed;
}

std::optional<unsigned> storedAttribute(const QByteArray& name) {
    char text[32] = {};
    const ssize_t n = ::getxattr(name.constData(), AttributeName, text, sizeof text - 1);
    if (n <= 0)
        return std::nullopt;
    text[n] = 0;
    unsigned value = 0;
    if (std::sscanf(text, "0x%x", &value) != 1 && std::sscanf(text, "%u", &value) != 1)
        return std::nullopt;
    return value;
}

} // namespace

int dosErrorFromErrno(int error) {
    switch (error) {
    case 0:
        return DosError::None;
    case ENOENT:
        return DosError::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return DosError::PathNotFound;
    case EMFILE:
    case ENFILE:
        return DosError::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOTEMPTY:
        return DosError::AccessDenied;
    case EBADF:
        return DosError::InvalidHandle;
    case ENOMEM:
        return DosError::NotEnoughMemory;
    case EXDEV:
        return DosError::NotSameDevice;
    case EROFS:
        return DosError::WriteProtect;
    case ENOSPC:
    case EDQUOT:
        return DosError::DiskFull;
    case EFBIG:
        return DosError::WriteFault;
    case EIO:
        return DosError::GeneralFailure;
    case ETXTBSY:
    case EBUSY:
        return DosError::SharingViolation;
    case EAGAIN:
        return DosError::LockViolation;
    case EOPNOTSUPP:
        return DosError::NotSupported;
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ETIMEDOUT:
    case ESTALE:
        return DosError::UnexpectedNetworkError;
    case EEXIST:
        return DosError::FileExists;
    case EINVAL:
        return DosError::InvalidParameter;
    default:
        return DosError::GeneralFailure;
    }
}

DosStamp dosStampFromSeconds(qint64 seconds) {
    // The C library's local time, as QDateTime's own: no QDateTime made for each file.
    const time_t when = time_t(seconds);
    struct tm t {};
    if (::localtime_r(&when, &t) == nullptr || t.tm_year + 1900 < 1980)
        return {std::uint16_t((1 << 5) | 1), 0};
    const int years = std::min(t.tm_year + 1900 - 1980, 127);
    return {std::uint16_t((years << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday),
            std::uint16_t((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2))};
}

DosStamp dosStampFromDateTime(const QDateTime& local) {
    return dosStampFromSeconds(local.toSecsSinceEpoch());
}

QDateTime dateTimeFromDosStamp(DosStamp stamp) {
    return QDateTime(QDate(int(stamp.year()), int(stamp.month()), int(stamp.day())),
                     QTime(int(stamp.hour()), int(stamp.minute()), int(stamp.second())));
}

std::optional<qint64> secondsFromDosStamp(DosStamp stamp) {
    const auto compute = [stamp]() -> std::optional<qint64> {
        const QDateTime when = dateTimeFromDosStamp(stamp);
        return when.isValid() ? std::optional<qint64>(when.toSecsSinceEpoch()) : std::nullopt;
    };
    // With no TZ the C library looks at /etc/localtime anew each time, and so does this.
    const char* zone = std::getenv("TZ");
    if (zone == nullptr)
        return compute();
    thread_local StampSeconds known;
    if (known.zone != zone || known.seconds.size() >= StampSeconds::Limit) {
        known.zone = zone;
        known.seconds.clear();
    }
    const std::uint32_t key = (std::uint32_t(stamp.date) << 16) | stamp.time;
    const auto found = known.seconds.find(key);
    if (found != known.seconds.end())
        return found->second;
    return known.seconds.emplace(key, compute()).first->second;
}

void readLocalZoneOnce() {
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

OpenResult adoptDescriptor(int fd, const QString& hostPath) {
    if (fd < 0)
        return {nullptr, dosErrorFromErrno(errno), hostPath};
    return {std::make_unique<HostOpenFile>(fd), DosError::None, hostPath};
}

unsigned permissionsAllowedByUmask(unsigned requested) {
    // The umask can only be read by setting it; the value is put back at once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return requested & ~unsigned(mask);
}

OpenResult HostFileService::open(const QString& hostPath, OpenMode mode) {
    const QByteArray name = hostName(hostPath);
    switch (mode) {
    case OpenMode::Read:
        return adoptDescriptor(::open(name.constData(), O_RDONLY | O_CLOEXEC), hostPath);
    // What is written goes into the file at the name, never into one a link there points to.
    case OpenMode::Append:
        return adoptDescriptor(openNoFollow(hostPath, O_WRONLY), hostPath);
    case OpenMode::Create:
        return adoptDescriptor(openNoFollow(hostPath, O_WRONLY | O_CREAT | O_TRUNC), hostPath);
    }
    return {nullptr, DosError::InvalidParameter, hostPath};
}

OpenResult HostFileService::createBeside(const QString& hostPath, const TemporaryAnnouncement& announce) {
    static const char Alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    constexpr unsigned Letters = sizeof Alphabet - 1;
    // "<folder>/.<name>.", then the random letters in place: one string made, not one a letter.
    const qsizetype slash = hostPath.lastIndexOf(u'/');
    const QStringView name = QStringView(hostPath).sliced(slash + 1);
    QString path;
    path.reserve(hostPath.size() + 2 + TemporaryRandomLength);
    if (slash >= 0)
        path.append(QStringView(hostPath).first(slash + 1));
    else
        path.append(QStringLiteral("./"));
    path.append(u'.').append(name).append(u'.');
    const qsizetype letters = path.size();
    path.resize(letters + TemporaryRandomLength);
    for (int attempt = 0;; ++attempt) {
        // 62^6 is far below 2^64: the letters of one draw are as good as a draw each.
        quint64 random = QRandomGenerator::global()->generate64();
        for (qsizetype i = letters; i < path.size(); ++i, random /= Letters)
            path[i] = QLatin1Char(Alphabet[random % Letters]);
        if (announce)
            announce(path);
        // A termination signal takes the partial copy away with it: created and registered as
        // one step, unregistered when it is renamed into place or removed. O_EXCL with
        // O_NOFOLLOW: a name someone else made, or a link, is never written through.
        const termination::SignalsDeferred deferred;
        const int fd =
            ::open(hostName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST && attempt < 100)
            continue;
        if (fd < 0)
            return {nullptr, dosErrorFromErrno(errno), path};
        ::flock(fd, LOCK_EX); // held while it is written: one nobody holds is a leftover
        termination::registerFile(path);
        return adoptDescriptor(fd, path);
    }
}

int HostFileService::rename(const QString& sourceHostPath, const QString& targetHostPath) {
    const termination::SignalsDeferred deferred;
    if (::rename(hostName(sourceHostPath).constData(), hostName(targetHostPath).constData()) != 0)
        return dosErrorFromErrno(errno);
    termination::unregisterFile(sourceHostPath);
    return DosError::None;
}

void HostFileService::renameOnTermination(const QString& temporaryHostPath, const QString& targetHostPath) {
    termination::renameOnTermination(temporaryHostPath, targetHostPath);
}

bool HostFileService::remove(const QString& hostPath) {
    const termination::SignalsDeferred deferred;
    const bool removed = ::unlink(hostName(hostPath).constData()) == 0;
    termination::unregisterFile(hostPath);
    return removed;
}

bool HostFileService::isFile(const QString& hostPath) {
    struct stat st {};
    return ::stat(hostName(hostPath).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HostFileService::setStamp(const QString& hostPath, DosStamp stamp) {
    struct timespec times[2];
    return modificationTimes(stamp, times) &&
           ::utimensat(AT_FDCWD, hostName(hostPath).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<unsigned> HostFileService::attributes(const QString& hostPath) {
    const QByteArray name = hostName(hostPath);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return std::nullopt;
    unsigned value = storedAttribute(name).value_or(0) & KeptInAttribute;
    if ((st.st_mode & 0222) == 0)
        value |= DosAttribute::ReadOnly;
    return value;
}

bool HostFileService::setAttributes(const QString& hostPath, unsigned attributes) {
    const QByteArray name = hostName(hostPath);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return false;
    mode_t mode = st.st_mode & 07777;
    if (attributes & DosAttribute::ReadOnly)
        mode &= ~mode_t(0222);
    else if ((mode & 0222) == 0)
        mode |= permissionsAllowedByUmask(0222);
    if (mode != (st.st_mode & 07777) && !chmodNoFollow(name, mode))
        return false;
    const unsigned kept = attributes & KeptInAttribute;
    if (kept == 0 && !storedAttribute(name))
        return true;
    const QByteArray text = "0x" + QByteArray::number(kept, 16);
    if (::lsetxattr(name.constData(), AttributeName, text.constData(), std::size_t(text.size()), 0) == 0)
        return true;
    // A file system without extended attributes keeps no hidden or system bit.
    return errno == ENOTSUP || errno == EOPNOTSUPP;
}

std::optional<unsigned> HostFileService::permissions(const QString& hostPath) {
    struct stat st {};
    if (::stat(hostName(hostPath).constData(), &st) != 0)
        return std::nullopt;
    return unsigned(st.st_mode & 07777);
}

bool HostFileService::setPermissions(const QString& hostPath, unsigned mode) {
    return chmodNoFollow(hostName(hostPath), mode_t(mode));
}

int HostFileService::makeFolders(const QString& hostFolder) {
    return makeHostFolders(hostFolder);
}

bool HostFileService::syncFolder(const QString& hostFolder) {
    const int fd = ::open(hostName(hostFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

bool HostFileService::syncFileSystem(const QString& hostPath) {
    // Only read to name the file system, so a folder reached through a link serves as well.
    const int fd = ::open(hostName(hostPath).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
}

std::future<bool> FileService::startSyncFileSystems(const QStringList& hostPaths) {
    bool synced = true;
    for (const QString& path : hostPaths)
        synced = syncFileSystem(path) && synced;
    std::promise<bool> done;
    done.set_value(synced);
    return done.get_future();
}

std::future<bool> HostFileService::startSyncFileSystems(const QStringList& hostPaths) {
    std::vector<QByteArray> names;
    for (const QString& path : hostPaths)
        names.push_back(hostName(path));
    // The flushing thread is made while the termination signals are held, and keeps them held:
    // only the thread that changes the termination list may take them.
    const termination::SignalsHeld held;
    return std::async(std::launch::async, [names = std::move(names)] {
        bool synced = true;
        for (const QByteArray& name : names) {
            const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            synced = fd >= 0 && ::syncfs(fd) == 0 && synced;
            if (fd >= 0)
                ::close(fd);
        }
        return synced;
    });
}

bool isTemporaryBesideOf(const QString& fileName, const QString& candidate) {
    return isRandomNameAfter(QLatin1Char('.') + fileName + QLatin1Char('.'), TemporaryRandomLength,
                             candidate);
}

QStringList makeHostFoldersTelling(const QString& hostFolder) {
    QStringList missing;
    for (QString folder = hostFolder; !QFileInfo::exists(folder) && folder != QFileInfo(folder).path();
         folder = QFileInfo(folder).path())
        missing.prepend(folder);
    makeHostFolders(hostFolder);
    QStringList made;
    for (const QString& folder : missing) {
        if (QFileInfo(folder).isDir())
            made << folder;
    }
    return made;
}

int makeHostFolders(const QString& hostFolder, const QString& stopAt) {
    if (hostFolder.isEmpty())
        return DosError::PathNotFound;
    if (QFileInfo(hostFolder).isDir())
        return DosError::None;
    if (!stopAt.isEmpty() && QDir::cleanPath(hostFolder) == QDir::cleanPath(stopAt)) {
        errno = ENOENT;
        return DosError::NotReady;
    }
    const QString parent = QFileInfo(hostFolder).path();
    if (parent != hostFolder) {
        if (const int error = makeHostFolders(parent, stopAt))
            return error;
    }
    if (::mkdir(hostName(hostFolder).constData(), 0777) != 0 && errno != EEXIST)
        return dosErrorFromErrno(errno); // errno still tells the host's reason
    if (QFileInfo(hostFolder).isDir())
        return DosError::None;
    errno = ENOTDIR;
    return DosError::PathNotFound;
}

} // namespace platform

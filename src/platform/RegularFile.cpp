// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RegularFile.h"

#include "platform/HostBytes.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

const QString FolderReason = QStringLiteral("It is a folder, not a file.");
const QString SpecialReason = QStringLiteral("It is not a regular file (a pipe, socket or device).");

// A reader takes only a regular file. A writer also takes a character device, which answers a
// write for itself (/dev/full: the disk is full) and never waits in the open.
const QString* refusalFor(mode_t mode, RegularFile::Access access) {
    if (S_ISREG(mode) || (access == RegularFile::Access::Append && S_ISCHR(mode)))
        return nullptr;
    return S_ISDIR(mode) ? &FolderReason : &SpecialReason;
}

} // namespace

RegularFile::RegularFile(const QString& hostPath, Access access) : m_access(access) {
    const QByteArray name = HostBytes(hostPath);
    const int flags = access == Access::Read ? O_RDONLY : O_WRONLY | O_APPEND | O_CREAT;
    // O_NONBLOCK makes the open of a FIFO return at once; it is cleared again for the reads.
    const int fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    struct stat status {};
    if (fd < 0) {
        const int error = errno;
        // A FIFO without a reader refuses a writer with ENXIO, which says nothing to a user.
        if (const QString* refusal =
                ::stat(name.constData(), &status) == 0 ? refusalFor(status.st_mode, access) : nullptr) {
            m_reason = *refusal;
            return;
        }
        m_systemError = true;
        m_reason = qt_error_string(error);
        return;
    }
    if (::fstat(fd, &status) != 0) {
        m_systemError = true;
        m_reason = qt_error_string(errno);
        ::close(fd);
        return;
    }
    if (const QString* refusal = refusalFor(status.st_mode, access)) {
        m_reason = *refusal;
        ::close(fd);
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_size = qint64(status.st_size);
}

RegularFile::~RegularFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

QString RegularFile::sentence() const {
    if (!m_systemError)
        return m_reason;
    const QString verb =
        m_access == Access::Read ? QStringLiteral("read") : QStringLiteral("opened for writing");
    return QStringLiteral("It cannot be %1: %2.").arg(verb, m_reason);
}

bool RegularFile::handTo(QFile& file) {
    const QIODevice::OpenMode mode = m_access == Access::Read
                                         ? QIODevice::ReadOnly
                                         : QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered;
    const int fd = m_fd;
    m_fd = -1;
    if (file.open(fd, mode, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    m_systemError = true;
    m_reason = file.errorString();
    return false;
}

} // namespace platform

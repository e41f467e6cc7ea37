// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TempFileService.h"

#include "platform/AbandonedFile.h"
#include "platform/TerminationCleanup.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int RandomLength = 6;
const QString Suffix = QStringLiteral(".tmp");

} // namespace

std::optional<QString> TempFileService::createTemporaryFile(const QString& prefix) {
    const OpenResult created = createTemporary(prefix);
    if (!created.file)
        return std::nullopt;
    return created.path;
}

HostTempFileService::~HostTempFileService() {
    for (const int fd : std::as_const(m_held))
        ::close(fd);
}

OpenResult HostTempFileService::createTemporary(const QString& prefix) {
    // QDir::tempPath() honours $TMPDIR and falls back to /tmp. mkostemps creates the file with
    // mode 0600 and O_EXCL, so never at a name that exists, a link there included.
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + prefix) + "XXXXXX.tmp";
    const termination::SignalsHeld held; // created and registered as one step
    const int fd = ::mkostemps(pattern.data(), 4, O_CLOEXEC);
    const QString path = QFile::decodeName(pattern);
    if (fd >= 0) {
        termination::registerFile(path);
        // A lock of our own on the file, held however the caller's descriptor ends.
        const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (lock >= 0 && ::flock(lock, LOCK_EX) == 0)
            m_held.insert(path, lock);
        else if (lock >= 0)
            ::close(lock);
    }
    return adoptDescriptor(fd, path);
}

void HostTempFileService::removeTemporaryFile(const QString& hostPath) {
    QFile::remove(hostPath);
    termination::unregisterFile(hostPath);
    if (const auto fd = m_held.find(hostPath); fd != m_held.end()) {
        ::close(*fd);
        m_held.erase(fd);
    }
}

void HostTempFileService::removeAbandoned(const QString& prefix) {
    const QDir folder(QDir::tempPath());
    const QStringList names =
        folder.entryList({prefix + QStringLiteral("*") + Suffix}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (isRandomNameAfter(prefix, RandomLength, name.chopped(Suffix.size())) &&
            !m_held.contains(folder.filePath(name)))
            removeIfAbandoned(folder.filePath(name));
    }
}

} // namespace platform

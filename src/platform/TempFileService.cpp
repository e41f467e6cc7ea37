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

HostTempFileService::~HostTempFileService() {
    for (const int fd : std::as_const(m_held))
        ::close(fd);
}

std::optional<QString> HostTempFileService::createTemporaryFile(const QString& prefix) {
    // QDir::tempPath() honours $TMPDIR and falls back to /tmp. mkstemps creates the file with
    // mode 0600 and never reuses an existing name.
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + prefix) + "XXXXXX.tmp";
    const termination::SignalsHeld held; // created and registered as one step
    const int fd = mkostemps(pattern.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    ::flock(fd, LOCK_EX);
    const QString path = QFile::decodeName(pattern);
    m_held.insert(path, fd);
    termination::registerFile(path);
    return path;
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
        if (isRandomNameAfter(prefix, RandomLength, name.chopped(Suffix.size())) && !m_held.contains(folder.filePath(name)))
            removeIfAbandoned(folder.filePath(name));
    }
}

} // namespace platform

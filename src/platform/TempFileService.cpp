#include "platform/TempFileService.h"

#include "platform/TerminationCleanup.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <fcntl.h>

namespace platform {

std::optional<QString> TempFileService::createTemporaryFile(const QString& prefix) {
    const OpenResult created = createTemporary(prefix);
    if (!created.file)
        return std::nullopt;
    return created.path;
}

OpenResult HostTempFileService::createTemporary(const QString& prefix) {
    // QDir::tempPath() honours $TMPDIR and falls back to /tmp. mkostemps creates the file with
    // mode 0600 and O_EXCL, so never at a name that exists, a link there included.
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + prefix) + "XXXXXX.tmp";
    const termination::SignalsHeld held; // created and registered as one step
    const int fd = ::mkostemps(pattern.data(), 4, O_CLOEXEC);
    const QString path = QFile::decodeName(pattern);
    if (fd >= 0)
        termination::registerFile(path);
    return adoptDescriptor(fd, path);
}

void HostTempFileService::removeTemporaryFile(const QString& hostPath) {
    QFile::remove(hostPath);
    termination::unregisterFile(hostPath);
}

} // namespace platform

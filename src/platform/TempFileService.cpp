#include "platform/TempFileService.h"

#include "platform/TerminationCleanup.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

namespace platform {

std::optional<QString> HostTempFileService::createTemporaryFile(const QString& prefix) {
    // QDir::tempPath() honours $TMPDIR and falls back to /tmp. mkstemps creates the file with
    // mode 0600 and never reuses an existing name.
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + prefix) + "XXXXXX.tmp";
    const termination::SignalsHeld held; // created and registered as one step
    const int fd = mkstemps(pattern.data(), 4);
    if (fd < 0)
        return std::nullopt;
    ::close(fd);
    const QString path = QFile::decodeName(pattern);
    termination::registerFile(path);
    return path;
}

void HostTempFileService::removeTemporaryFile(const QString& hostPath) {
    QFile::remove(hostPath);
    termination::unregisterFile(hostPath);
}

} // namespace platform

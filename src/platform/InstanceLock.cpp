// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InstanceLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

// Nothing is opened here: m_fd stays -1, the mark for "no lock held", until tryAcquire succeeds.
FileInstanceLock::FileInstanceLock(QString name) : m_name(std::move(name)) {}

FileInstanceLock::~FileInstanceLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

QString FileInstanceLock::lockPath() const {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + QLatin1Char('/') + m_name + QStringLiteral(".lock");
    // The temporary folder is shared between users, so the user id keeps their locks apart: user
    // 1000 gets "<name>-1000.lock".
    return QDir::tempPath() + QLatin1Char('/') + m_name + QLatin1Char('-') + QString::number(::getuid()) +
           QStringLiteral(".lock");
}

bool FileInstanceLock::tryAcquire() {
    // A second open of the file would conflict with our own flock and look like another instance.
    if (m_fd >= 0)
        return true;
    // O_CLOEXEC keeps started programs from inheriting the descriptor and with it the lock.
    const int fd = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved first because close may overwrite it.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return !held;
    }
    m_fd = fd;
    return true;
}

} // namespace platform

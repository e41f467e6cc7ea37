// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AbandonedFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// Tells temporary names by their shape alone and deletes a leftover file only after taking its
// lock, so callers can test a name cheaply before the removal opens anything.
bool isRandomNameAfter(const QString& prefix, int length, const QString& candidate) {
    if (candidate.size() != prefix.size() + length || !candidate.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < candidate.size(); ++i) {
        const char16_t c = candidate[i].unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

bool removeIfAbandoned(const QString& hostPath) {
    const QByteArray path = QFile::encodeName(hostPath);
    // O_NOFOLLOW makes a link at the name fail to open, and O_NONBLOCK keeps a FIFO there from
    // stalling the call.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    // A name already gone counts as success; other failures to open give false.
    if (fd < 0)
        return errno == ENOENT;
    // Stays false when a writer still holds the lock, since LOCK_NB gives up at once.
    bool removed = false;
    struct stat held {};
    struct stat named {};
    // Remove only the file that was locked, not one that took its name meanwhile.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
        ::lstat(path.constData(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev && S_ISREG(held.st_mode) && held.st_uid == ::geteuid())
        removed = ::unlink(path.constData()) == 0;
    ::close(fd);
    return removed;
}

} // namespace platform

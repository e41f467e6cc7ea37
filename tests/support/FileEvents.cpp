// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FileEvents.h"

#include <QFile>

#include <sys/inotify.h>
#include <unistd.h>

#include <vector>

namespace testsupport {

FileEvents::FileEvents(const QString& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // Closes are watched too, though never counted: inotify merges an event into an identical
    // one still unread, so two opens in a row would count as one.
    if (m_fd >= 0)
        ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_CLOSE | IN_MOVED_TO);
}

FileEvents::~FileEvents() {
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileEvents::opens(const QString& name) {
    return take(name, IN_OPEN);
}

int FileEvents::replacements(const QString& name) {
    return take(name, IN_MOVED_TO);
}

// Reads every pending event and counts those of the mask and name; the others are dropped.
int FileEvents::take(const QString& name, unsigned mask) {
    if (m_fd < 0)
        return -1;
    const QByteArray wanted = QFile::encodeName(name);
    int count = 0;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer.data(), buffer.size());
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            if ((event->mask & mask) && event->len > 0 && wanted == event->name)
                ++count;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return count;
}

} // namespace testsupport

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PathSafety.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The folder resolved through every link where it exists, the rest of the path as written.
QString resolved(const QString& path) {
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    // Climbs to the nearest existing ancestor, collecting the missing names in rest; "/" is its
    // own parent, which ends the loop. With /a/link leading to /b and no "new" in it,
    // /a/link/new/x splits into /a/link and /new/x and gives /b/new/x.
    while (!QFileInfo::exists(existing) && existing != QFileInfo(existing).path()) {
        rest.prepend(QLatin1Char('/') + QFileInfo(existing).fileName());
        existing = QFileInfo(existing).path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}

// The added slash keeps /a/bc from counting as inside /a/b. Root needs its own case, as the prefix
// would be "//". Both paths must be cleaned beforehand.
bool inside(const QString& path, const QString& folder) {
    return path == folder || folder == QLatin1String("/") || path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

bool PathStatus::isLink() const {
    return S_ISLNK(mode);
}

bool PathStatus::isFolder() const {
    return S_ISDIR(mode);
}

std::optional<PathStatus> PathInspector::status(const QString& hostPath) const {
    struct stat st {};
    if (::lstat(QFile::encodeName(hostPath).constData(), &st) != 0)
        return std::nullopt;
    return PathStatus{unsigned(st.st_uid), unsigned(st.st_mode)};
}

unsigned PathInspector::runningUser() const {
    return unsigned(::geteuid());
}

const PathInspector& hostInspector() {
    static const PathInspector host;
    return host;
}

QString untrustedLinkBelow(const QString& root, const QString& hostPath, bool lastMayBeLink,
                           const PathInspector& inspector) {
    const QString top = QDir::cleanPath(root);
    const QString path = QDir::cleanPath(hostPath);
    // Compares the paths as written, so an empty result also comes back for a path outside root:
    // it does not prove confinement, which isConfinedTo checks.
    if (!inside(path, top) || path == top)
        return {};
    const QStringList below =
        path.mid(top == QLatin1String("/") ? 1 : top.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Starts empty for "/", so that the first step is "/a" and not "//a".
    QString step = top == QLatin1String("/") ? QString() : top;
    for (qsizetype i = 0; i < below.size(); ++i) {
        step += QLatin1Char('/') + below[i];
        const std::optional<PathStatus> status = inspector.status(step);
        if (!status)
            return {}; // nothing below a missing entry exists yet
        const bool last = i == below.size() - 1;
        if (status->isLink() && (!inspector.trusted(status->owner) || (last && !lastMayBeLink)))
            return step;
    }
    return {};
}

bool isConfinedTo(const QString& hostPath, const QStringList& folders) {
    const QFileInfo info(QDir::cleanPath(hostPath));
    // Only the parent is resolved. For a parent of "/" this gives "//name", which the cleanPath
    // below puts right.
    const QString path = resolved(info.path()) + QLatin1Char('/') + info.fileName();
    for (const QString& folder : folders) {
        if (!folder.isEmpty() && inside(QDir::cleanPath(path), resolved(folder)))
            return true;
    }
    return false;
}

int openNoFollow(const QString& hostPath, int flags, unsigned mode) {
    // O_CLOEXEC keeps the descriptor from programs started later. The caller closes it; a failure
    // gives -1 with errno set.
    return ::open(QFile::encodeName(hostPath).constData(), flags | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
}

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/record/RecordTrust.h"

#include "platform/PathSafety.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace installer {

namespace {

// Decides whether a record can be believed from the owner and mode of the record itself and then
// of each folder above it, up to the root. recordDistrust walks the path and hands each status to
// entryDistrust, which words the objection; the first one found ends the walk. No result means
// nothing objected, so a path that cannot be examined has to give a reason as well.
QString modeText(unsigned mode) {
    return QStringLiteral("mode %1").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

// Why one entry could have been changed by someone else, or nothing.
std::optional<QString> entryDistrust(const QString& what, const platform::PathStatus& status,
                                     const platform::PathInspector& inspector) {
    if (!inspector.trusted(status.owner))
        return QStringLiteral("%1 belongs to user %2, not to you or root").arg(what).arg(status.owner);
    const bool othersWrite = (status.mode & (S_IWGRP | S_IWOTH)) != 0;
    // The sticky bit excuses a folder alone: a folder with mode 1777 passes and one with 0777 does
    // not, while a record file with mode 1666 is still refused.
    const bool sticky = status.isFolder() && (status.mode & S_ISVTX) != 0;
    if (othersWrite && !sticky)
        return QStringLiteral("%1 is writable by other users (%2)").arg(what, modeText(status.mode));
    return std::nullopt;
}

} // namespace

std::optional<QString> recordDistrust(const QString& recordHostPath,
                                      const platform::PathInspector& inspector) {
    const QFileInfo record(recordHostPath);
    const std::optional<platform::PathStatus> own = inspector.status(record.absoluteFilePath());
    if (!own)
        return QStringLiteral("%1 cannot be examined").arg(record.fileName());
    if (own->isLink())
        return QStringLiteral("%1 is a symbolic link").arg(record.fileName());
    if (const std::optional<QString> reason = entryDistrust(record.fileName(), *own, inspector))
        return reason;
    // The folders as they really are: a link among them is judged by where it leads.
    QString folder = QFileInfo(record.absolutePath()).canonicalFilePath();
    for (bool top = false; !top; folder = QFileInfo(folder).path()) {
        // Worked out before the checks, so that the root, which is its own parent, is examined too
        // before the loop ends: /home/u/app, /home/u, /home, then /.
        top = folder == QFileInfo(folder).path();
        const std::optional<platform::PathStatus> status = inspector.status(folder);
        if (!status)
            return QStringLiteral("its folder %1 cannot be examined").arg(folder);
        if (const std::optional<QString> reason =
                entryDistrust(QStringLiteral("its folder %1").arg(folder), *status, inspector))
            return reason;
    }
    return std::nullopt;
}

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/record/UnfinishedEntries.h"

#include "platform/AbandonedFile.h"
#include "platform/DriveMap.h"
#include "platform/FileService.h"
#include "platform/PathSafety.h"

#include <QFileInfo>

namespace installer {

// Finds the temporary copies that a record names and removes the abandoned ones. temporaryHostPath
// turns an entry into a path, or into an empty one if the name does not fit its file;
// removeLeftTemporaries skips those and leaves paths outside the given folder alone.
QString temporaryHostPath(const platform::DriveMap& drives, const RecordEntry& entry) {
    const QString file = drives.toHostPath(entry.path);
    if (entry.kind != RecordEntry::Kind::Temporary || file.isEmpty() || entry.temporary.contains(u'/'))
        return {};
    // The temporary took the file's host spelling when it was made, which may differ in case
    // from the DOS path's.
    const QString name = entry.path.mid(entry.path.lastIndexOf(u'\\') + 1);
    // Skips the temporary's first character and takes as many as the file name has: for
    // C:\APP\APP.EXE, a temporary starting with .app.exe yields app.exe, which matches regardless
    // of case.
    const QString spelled = entry.temporary.mid(1, name.size());
    if (spelled.compare(name, Qt::CaseInsensitive) != 0 ||
        !platform::isTemporaryBesideOf(spelled, entry.temporary))
        return {};
    return QFileInfo(file).path() + u'/' + entry.temporary;
}

QStringList removeLeftTemporaries(const platform::DriveMap& drives, const QList<RecordEntry>& entries,
                                  const QString& folder) {
    QStringList staying;
    for (const RecordEntry& entry : entries) {
        const QString temporary = temporaryHostPath(drives, entry);
        if (!temporary.isEmpty() && platform::isConfinedTo(temporary, {folder}) &&
            !platform::removeIfAbandoned(temporary))
            staying << temporary;
    }
    return staying;
}

} // namespace installer

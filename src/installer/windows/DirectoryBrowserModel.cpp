// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/DirectoryBrowserModel.h"

#include "platform/DriveMap.h"
#include "platform/VolumeService.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace installer {
namespace {

// Turns the drive map and the host's folders into rows for a browser, and a chosen row back into a
// change of the map's current drive or directory. It holds no state of its own; each query reads
// the map again. directoryEntries puts the path's components first and the subdirectories after
// them, and topRow and enter rely on that order. enter needs the entries of the directory that is
// still current, since it joins a subdirectory's name to currentDirectory().
DriveKindCode kindCode(platform::DriveKind kind, const platform::VolumeInfo& volume) {
    switch (kind) {
    case platform::DriveKind::Removable:
        return DriveKindCode::Removable;
    case platform::DriveKind::Remote:
        return DriveKindCode::Remote;
    default:
        return volume.network ? DriveKindCode::Remote : DriveKindCode::Fixed;
    }
}

// The root already ends in a backslash: "c:\" and "windows" give "c:\windows", to which "system"
// is then added with a separator.
QString joinDirectory(const QString& directory, const QString& name) {
    return directory.endsWith(u'\\') ? directory + name : directory + u'\\' + name;
}

} // namespace

DirectoryBrowserModel::DirectoryBrowserModel(platform::DriveMap& drives,
                                             const platform::VolumeService& volumes)
    : m_drives(drives), m_volumes(volumes) {}

QList<DriveEntry> DirectoryBrowserModel::driveEntries() const {
    QList<DriveEntry> entries;
    for (const platform::Drive& drive : m_drives.drives()) {
        const platform::VolumeInfo volume = m_volumes.volume(drive.hostRoot);
        DriveEntry entry;
        entry.letter = drive.letter;
        entry.kind = kindCode(drive.kind, volume);
        entry.text = QString(drive.letter.toLower()) + QStringLiteral(":  ");
        // A removable drive shows its letter alone, without label or network name.
        if (entry.kind == DriveKindCode::Fixed)
            entry.text += volume.label.toLower();
        else if (entry.kind == DriveKindCode::Remote)
            entry.text += volume.networkName.toLower();
        entries.append(entry);
    }
    return entries;
}

QChar DirectoryBrowserModel::currentDrive() const {
    return m_drives.currentDrive();
}

QString DirectoryBrowserModel::currentDirectory() const {
    const QChar letter = m_drives.currentDrive();
    return (QString(letter) + u':' + m_drives.currentDirectory(letter)).toUpper();
}

// For "C:\WINDOWS\SYSTEM" the rows are "c:\" at level 0 and "windows" at level 1, both on the
// path, then "system" at level 2 as current, and its subdirectories at level 3. A path without
// components gives an empty list.
QList<DirectoryEntry> DirectoryBrowserModel::directoryEntries(const QString& path) const {
    QString lower = path.toLower();
    if (lower.endsWith(u'\\'))
        lower.chop(1);
    QStringList components = lower.split(u'\\', Qt::SkipEmptyParts);
    if (components.isEmpty())
        return {};
    // Splitting took the root's backslash away; it is put back so that "c:\" is a full directory
    // when enter builds a path from it.
    components.first() += u'\\';
    QList<DirectoryEntry> entries;
    for (int i = 0; i < components.size(); ++i) {
        const bool last = i == components.size() - 1;
        entries.append({components[i], i, last ? DirectoryKind::Current : DirectoryKind::OnPath});
    }

    QStringList names;
    const QDir folder(m_drives.toHostPath(path));
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A host name with a backslash cannot be written as a DOS path component.
        if (!name.startsWith(u'.') && !name.contains(u'\\'))
            names.append(name.toLower());
    }
    // Sorted after lower-casing, so the order follows the text shown and not the host's spelling.
    std::sort(names.begin(), names.end());
    const int level = int(components.size());
    for (const QString& name : names)
        entries.append({name, level, DirectoryKind::Subdirectory});
    return entries;
}

// Two less than the number of path entries is the row of the current directory's parent: "c:\",
// "windows", "system" give 3 - 2 = 1. The root alone would give -1 and is held at 0.
int DirectoryBrowserModel::topRow(const QList<DirectoryEntry>& entries) {
    const auto pathEntries = std::count_if(entries.begin(), entries.end(), [](const DirectoryEntry& e) {
        return e.kind != DirectoryKind::Subdirectory;
    });
    return std::max(0, int(pathEntries) - 2);
}

bool DirectoryBrowserModel::canEnterDrive(QChar letter) const {
    const auto drive = m_drives.drive(letter);
    if (!drive || !QFileInfo(drive->hostRoot).isDir())
        return false;
    // An unmounted mount point of a removable drive is an empty folder: no medium.
    return drive->kind != platform::DriveKind::Removable || !QDir(drive->hostRoot).isEmpty();
}

bool DirectoryBrowserModel::isDirectory(const QString& dosPath) const {
    const QString host = m_drives.toHostPath(dosPath);
    // An empty host path counts as no directory.
    return !host.isEmpty() && QFileInfo(host).isDir();
}

bool DirectoryBrowserModel::changeDrive(QChar letter) {
    // The folder is checked before the map is touched, so a refused drive changes nothing. After
    // this line currentDirectory() already speaks of the new drive.
    if (!canEnterDrive(letter) || !m_drives.setCurrentDrive(letter))
        return false;
    // A directory removed since it was current leaves the drive at its root.
    if (!isDirectory(currentDirectory()))
        m_drives.setCurrentDirectory(letter, QStringLiteral("\\"));
    return true;
}

bool DirectoryBrowserModel::enter(const QList<DirectoryEntry>& entries, int row) {
    // Also turns away -1, a list's row when nothing is selected.
    if (row < 0 || row >= entries.size())
        return false;
    const DirectoryEntry& entry = entries[row];
    QString target;
    switch (entry.kind) {
    case DirectoryKind::Current:
        return false;
    case DirectoryKind::OnPath:
        // Rebuilds the path from the root down to the chosen row: row 1 of "c:\", "windows",
        // "system" gives "c:\windows".
        target = entries.first().text;
        for (int i = 1; i <= row; ++i)
            target = joinDirectory(target, entries[i].text);
        break;
    case DirectoryKind::Subdirectory:
        target = joinDirectory(currentDirectory(), entry.text);
        break;
    }
    // Both checks come before the change, so a refusal leaves the current directory alone. A path
    // of 66 characters still passes, one of 67 does not.
    if (target.size() > MaxBrowsePath || !isDirectory(target))
        return false;
    m_drives.setCurrentDirectory(m_drives.currentDrive(), target);
    return true;
}

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the directory browser shows and does, without a window: the drive entries (letter,
// kind, volume label or network name), the directory entries of a path drawn as a small tree,
// and the drive and directory changes its events make. Every change is a change of the
// installer's own current drive and directory (the drive map's), which stay after the browser
// closes, so the next browser opens where this one left off.

#include <QChar>
#include <QList>
#include <QString>

#include <cstdint>

namespace platform {
class DriveMap;
class VolumeService;
} // namespace platform

namespace installer {

// The entry kinds of the directory list; they pick the entry's picture.
enum class DirectoryKind : int {
    Subdirectory = 10, // a subdirectory of the current directory
    OnPath = 11,       // a directory on the path above the current one, the root included
    Current = 12,      // the current directory
};

struct DirectoryEntry {
    QString text; // lower case; the root keeps its backslash ("c:\")
    int level = 0;
    DirectoryKind kind = DirectoryKind::Subdirectory;

    // Low 16 bits the level, high 16 bits the kind.
    std::uint32_t itemData() const { return std::uint32_t(kind) << 16 | std::uint32_t(level); }
};

// Drive kinds as the old platform numbered them; they pick the drive's picture.
enum class DriveKindCode : int { Removable = 2, Fixed = 3, Remote = 4 };

struct DriveEntry {
    QChar letter; // upper case
    DriveKindCode kind = DriveKindCode::Fixed;
    QString text; // "c:  label", "n:  //server/share"

    // Low 16 bits the drive index (0 for A), high 16 bits the kind.
    std::uint32_t itemData() const {
        return std::uint32_t(kind) << 16 | std::uint32_t(letter.unicode() - u'A');
    }
};

// The longest directory the browser and its edit field hold.
constexpr int MaxBrowsePath = 66;

class DirectoryBrowserModel {
public:
    DirectoryBrowserModel(platform::DriveMap& drives, const platform::VolumeService& volumes);

    QList<DriveEntry> driveEntries() const;
    QChar currentDrive() const;
    // The current drive's current directory in DOS form, upper case: "C:\WINDOWS\SYSTEM".
    QString currentDirectory() const;

    // The entries of a path: the path's own components (the last one current), then the
    // current directory's subdirectories in name order, one level deeper.
    QList<DirectoryEntry> directoryEntries(const QString& path) const;
    // The entry to scroll to the top: the one above the current directory's parent.
    static int topRow(const QList<DirectoryEntry>& entries);

    // Makes the drive current with its current directory. A drive that cannot be entered (not
    // mapped, its folder missing, a removable drive without a medium) leaves the current
    // drive as it was; false then.
    bool changeDrive(QChar letter);
    // The double-click on an entry: a path entry goes up to it, a subdirectory down into it,
    // the current directory does nothing. A directory that cannot be entered, or whose path
    // would not fit the edit field, changes nothing; false then.
    bool enter(const QList<DirectoryEntry>& entries, int row);

private:
    bool canEnterDrive(QChar letter) const;
    bool isDirectory(const QString& dosPath) const;

    platform::DriveMap& m_drives;
    const platform::VolumeService& m_volumes;
};

} // namespace installer

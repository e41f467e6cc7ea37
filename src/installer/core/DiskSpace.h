// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How much room the selected files need on a drive and how much it has free. The need comes
// from the sizes the copy entries declare plus [FileCopy] ExtraBytes; nothing is measured on
// the source files. Sums are kept in 64 bits, so large sizes cannot wrap.

#include "installer/core/CopyCounters.h"
#include "installer/core/InstallerUi.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {
class DriveMap;
class FreeSpaceService;
} // namespace platform

namespace installer {

class ScriptConventions;

// The free-space figure shown for a drive whose free space the host cannot tell. The check at
// Install never compares against it: an unknown free space finds no shortage, whatever the size.
constexpr std::int64_t UnknownFreeSpaceShown = 2147483647;

// Bytes as whole kilobytes, truncating toward zero: the figures shown and compared.
constexpr std::int64_t kilobytes(std::int64_t bytes) {
    return bytes / 1024;
}

class DiskSpace {
public:
    DiskSpace(const ScriptConventions& script, CopyCounters& counters, const platform::DriveMap& drives,
              platform::FreeSpaceService& freeSpace, InstallerUi& ui);

    // The bytes the selected entries need on the drive (their destination directory starts
    // with its letter, in either case) plus ExtraBytes. Sets the byte and file totals of all
    // selected entries, whatever their drive. Counts the entries the copy list holds: it
    // ends at the first entry whose source or destination field is empty.
    std::int64_t ComputeRequiredSpace(QChar drive);
    // Free bytes where the destination lands: the file system of its deepest existing folder
    // (a folder of the drive may be a mount point of its own), else of its drive's folder. When
    // the host cannot tell, message 413 (with the first letter of the destination last taken)
    // and nothing.
    std::optional<std::int64_t> DriveFreeSpace(DialogOwner owner, const QString& destination);
    // The same without the message: nothing when the host cannot tell.
    std::optional<std::int64_t> freeSpaceOf(const QString& destination) const;
    // The host folder those figures are asked of; empty when the drive is not mapped.
    QString freeSpaceFolder(const QString& destination) const;

private:
    const ScriptConventions& m_script;
    CopyCounters& m_counters;
    const platform::DriveMap& m_drives;
    platform::FreeSpaceService& m_freeSpace;
    InstallerUi& m_ui;
};

} // namespace installer

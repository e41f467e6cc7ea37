// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/DiskSpace.h"

#include "installer/core/FormatText.h"
#include "installer/script/ScriptConventions.h"
#include "installer/script/ScriptValues.h"
#include "platform/DriveMap.h"
#include "platform/FreeSpaceService.h"

#include <QStringView>

#include <algorithm>

namespace installer {

// Adds up what the selected copy entries need on one drive and asks the host what is free there.
// Both answers are in bytes, and comparing them is left to the caller. The sum also refills the
// file and byte totals in the shared counters. The free-space query has a silent form, and a form
// built on it that shows an error box when there is no answer.
DiskSpace::DiskSpace(const ScriptConventions& script, CopyCounters& counters,
                     const platform::DriveMap& drives, platform::FreeSpaceService& freeSpace, InstallerUi& ui)
    : m_script(script), m_counters(counters), m_drives(drives), m_freeSpace(freeSpace), m_ui(ui) {}

std::int64_t DiskSpace::ComputeRequiredSpace(QChar drive) {
    const QString section = QStringLiteral("FileCopy");
    // The counters outlive this call, so a second computation must start from zero or it would add
    // to the first.
    m_counters.byteTotal = 0;
    m_counters.fileTotal = 0;
    std::int64_t driveSum = 0;
    const QChar letter = drive.toUpper();
    for (int i = 1;; ++i) {
        // A failed expansion has been reported; the entry counts with what it got.
        const CopyListEntry* entry = m_script.copyListEntry(i);
        if (!entry)
            break;
        const QStringView destination = entry->field(2);
        // The copy list ends at an entry without source or destination, selected or not:
        // what the copy never reaches must not count.
        if (entry->field(1).isEmpty() || destination.isEmpty())
            break;
        if (!m_script.OptionMaskPasses(entry->value))
            continue;
        const qint32 size = decimalNumber(entry->field(0));
        m_counters.byteTotal += std::uint32_t(size);
        // Entries of 1000 bytes for C: and 500 for D:, with ExtraBytes 200, give 1200 when asked
        // for C, while byteTotal becomes 1500. The index is valid because an empty destination has
        // already ended the loop.
        if (destination[0].toUpper() == letter)
            driveSum += size;
        ++m_counters.fileTotal;
    }
    return decimalNumber(m_script.script().readString(section, QStringLiteral("ExtraBytes"))) + driveSum;
}

std::optional<std::int64_t> DiskSpace::DriveFreeSpace(DialogOwner owner, const QString& destination) {
    const std::optional<std::int64_t> free = freeSpaceOf(destination);
    if (!free) {
        const QString recorded = m_script.state().destinationDirectory;
        m_ui.showErrorBox(formatMessage(413, {recorded.left(1)}), owner);
    }
    return free;
}

QString DiskSpace::freeSpaceFolder(const QString& destination) const {
    return m_drives.existingFolderOf(destination);
}

std::optional<std::int64_t> DiskSpace::freeSpaceOf(const QString& destination) const {
    const QString folder = freeSpaceFolder(destination);
    const std::optional<std::uint64_t> free =
        folder.isEmpty() ? std::optional<std::uint64_t>() : m_freeSpace.freeBytes(folder);
    if (!free)
        return std::nullopt;
    // Capped before the cast: a larger unsigned figure would come out negative and look like a
    // full disk.
    return std::int64_t(std::min<std::uint64_t>(*free, std::uint64_t(INT64_MAX)));
}

} // namespace installer

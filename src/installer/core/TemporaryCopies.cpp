// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/TemporaryCopies.h"

#include "installer/core/FormatText.h"
#include "installer/core/LzErrorText.h"
#include "platform/DriveMap.h"
#include "platform/LzService.h"
#include "platform/TempFileService.h"

#include <QFileInfo>

namespace installer {

// Makes temporary copies through the drive map, the temporary file service and the LZ service, and
// keeps the host path of each in a list until it is deleted. That list decides what remove,
// removeAll and the destructor delete. The four objects are held by reference and must outlive
// this one, since the destructor still calls the temporary file service.
TemporaryCopies::TemporaryCopies(const platform::DriveMap& drives, platform::TempFileService& temp,
                                 platform::LzService& lz, InstallerUi& ui)
    : m_drives(drives), m_temp(temp), m_lz(lz), m_ui(ui) {}

TemporaryCopies::~TemporaryCopies() {
    removeAll();
}

std::optional<QString> TemporaryCopies::CopyToTemporaryFile(const QString& dosPath, const QString& prefix) {
    const QString source = m_drives.toHostPath(dosPath);
    // An empty host path is tested first; a folder counts as missing too, as only a file can be
    // expanded.
    if (source.isEmpty() || !QFileInfo(source).isFile()) {
        m_ui.showErrorBox(formatMessage(405, {dosPath}), DialogOwner::None);
        return std::nullopt;
    }
    platform::OpenResult copy = m_temp.createTemporary(prefix);
    if (!copy.file) {
        m_ui.showErrorBox(formatMessage(403), DialogOwner::None);
        return std::nullopt;
    }
    // Listed before the copy starts, because remove deletes only listed paths and is what clears
    // up after a failed copy.
    m_copies.append(copy.path);
    // Written through the file created, not by its name: nothing can be put in its place.
    const platform::LzCopyResult copied = m_lz.copy(source, *copy.file);
    // Closes the file before its path is deleted or handed to the caller.
    copy.file.reset();
    if (copied.error != platform::LzError::None) {
        remove(copy.path);
        // A damaged compressed file says so: the temporary directory is not at fault.
        QString message = formatMessage(404, {dosPath});
        if (copied.damage.kind != platform::LzDamage::None)
            message += QStringLiteral("\n\n\r") + lzFailureText(copied.error, copied.damage);
        m_ui.showErrorBox(message, DialogOwner::None);
        return std::nullopt;
    }
    return copy.path;
}

void TemporaryCopies::remove(const QString& hostPath) {
    // A path not made here, or already removed, is left alone.
    if (m_copies.removeAll(hostPath) > 0)
        m_temp.removeTemporaryFile(hostPath);
}

void TemporaryCopies::removeAbandoned(platform::TempFileService& temp) {
    for (const QString& prefix :
         {CopyPrefix::Script, CopyPrefix::Help, CopyPrefix::Picture, CopyPrefix::Registration})
        temp.removeAbandoned(prefix);
}

void TemporaryCopies::removeAll() {
    for (const QString& copy : std::as_const(m_copies))
        m_temp.removeTemporaryFile(copy);
    m_copies.clear();
}

} // namespace installer

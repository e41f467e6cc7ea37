// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/copy/SeenDestination.h"

#include "platform/FileService.h"

namespace installer {

// Keeps what the path lookup saw and answers later checks from it where that is enough, going to
// the file service otherwise. A new lookup or forget also drops the stored attributes.
void SeenDestination::lookedUp(const platform::DriveMap::HostEntry& entry) {
    m_path = entry.path;
    m_seen = entry.seen;
    m_attributes.reset();
}

void SeenDestination::forget() {
    m_seen = {};
    m_attributes.reset();
}

bool SeenDestination::isFile() {
    if (missing() || plainFile())
        return plainFile();
    return m_files.isFile(m_path);
}

std::optional<unsigned> SeenDestination::attributes() {
    if (missing())
        return std::nullopt;
    // The outer optional records that the disk was asked, so an empty answer is kept too.
    if (!m_attributes)
        m_attributes = m_files.attributes(m_path);
    return *m_attributes;
}

std::optional<unsigned> SeenDestination::permissions() {
    if (missing())
        return std::nullopt;
    if (plainFile())
        return m_seen.permissions;
    return m_files.permissions(m_path);
}

} // namespace installer

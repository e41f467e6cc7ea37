// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one file's destination is, asked of the disk once: the lookup that found its host path
// already looked at the name, and the checks that follow (is a file there, its attributes and
// permission bits) take what it saw while nothing of the program's can have changed it. A name
// found absent is absent; a plain file there is that file; anything else (a link, a name found
// in another case) is asked of the file service, once.

#include "platform/DriveMap.h"

#include <QString>

#include <optional>

namespace platform {
class FileService;
}

namespace installer {

class SeenDestination {
public:
    explicit SeenDestination(platform::FileService& files) : m_files(files) {}

    // The destination's host path and what its lookup saw there.
    void lookedUp(const platform::DriveMap::HostEntry& entry);
    // The program may have changed it (a batch renamed into place), or a question to the user
    // let time pass: the next check asks the disk again.
    void forget();

    const QString& path() const { return m_path; }
    bool isFile();
    std::optional<unsigned> attributes();
    std::optional<unsigned> permissions();

private:
    bool missing() const { return m_seen.kind == platform::EntrySeen::Kind::Missing; }
    bool plainFile() const { return m_seen.kind == platform::EntrySeen::Kind::RegularFile; }

    platform::FileService& m_files;
    QString m_path;
    platform::EntrySeen m_seen;
    std::optional<std::optional<unsigned>> m_attributes; // once asked
};

} // namespace installer

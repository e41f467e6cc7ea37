// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ByteNamedFiles.h"

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// Writes files under raw byte paths and removes them when the object dies. The paths are walked
// backwards so that a folder noted before its files is empty when rmdir gets it; unlink fails on a
// folder.
ByteNamedFiles::~ByteNamedFiles() {
    for (auto it = m_paths.crbegin(); it != m_paths.crend(); ++it)
        if (::unlink(it->constData()) != 0)
            ::rmdir(it->constData());
}

bool ByteNamedFiles::write(const QByteArray& path, const QByteArray& content) {
    // Noted before the open, so a partly written file is removed too.
    m_paths << path;
    std::FILE* file = std::fopen(path.constData(), "wb");
    if (!file)
        return false;
    const bool written =
        std::fwrite(content.constData(), 1, std::size_t(content.size()), file) == std::size_t(content.size());
    // Closes even after a short write; a failed final flush also counts as failure.
    return std::fclose(file) == 0 && written;
}

bool ByteNamedFiles::exists(const QByteArray& path) {
    struct stat status {};
    return ::stat(path.constData(), &status) == 0;
}

} // namespace testsupport

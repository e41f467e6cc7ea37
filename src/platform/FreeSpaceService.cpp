// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FreeSpaceService.h"

#include <QFile>

#include <sys/statvfs.h>

namespace platform {

std::optional<std::uint64_t> HostFreeSpaceService::freeBytes(const QString& hostFolder) {
    struct statvfs info {};
    if (hostFolder.isEmpty() || ::statvfs(QFile::encodeName(hostFolder).constData(), &info) != 0)
        return std::nullopt;
    // f_bavail leaves out the blocks reserved for root. Both factors are widened first, so the
    // product cannot wrap where these fields are 32 bits.
    return std::uint64_t(info.f_bavail) * std::uint64_t(info.f_frsize);
}

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Free space of the file system that holds a host folder: the bytes available to this user.

#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

class FreeSpaceService {
public:
    virtual ~FreeSpaceService() = default;
    // Empty when the host cannot tell (no such folder, no permission).
    virtual std::optional<std::uint64_t> freeBytes(const QString& hostFolder) = 0;
};

// statvfs: available blocks times the fragment size.
class HostFreeSpaceService : public FreeSpaceService {
public:
    std::optional<std::uint64_t> freeBytes(const QString& hostFolder) override;
};

} // namespace platform

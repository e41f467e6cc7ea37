// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/copy/DestinationRefusal.h"

#include "platform/FileService.h"

namespace installer {

DestinationRefusal refuseDestination(platform::FileService& files, const QString& hostDestination,
                                     bool append) {
    if (append && !files.isFile(hostDestination))
        return {419, platform::DosError::FileNotFound};
    // Whoever runs it: root's rights would let an append through where a user's would not.
    const std::optional<unsigned> existing = files.attributes(hostDestination);
    if (existing && (*existing & platform::DosAttribute::ReadOnly))
        return {append ? 419 : 421, platform::DosError::AccessDenied};
    return {};
}

} // namespace installer

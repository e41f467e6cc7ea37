// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/copy/DestinationRefusal.h"

#include "installer/copy/SeenDestination.h"
#include "platform/FileService.h"

namespace installer {

DestinationRefusal DestinationCheck::refusal(SeenDestination& destination, bool append) const {
    if (m_walked.contains(destination.path()))
        return {};
    if (append && !destination.isFile())
        return {419, platform::DosError::FileNotFound};
    // Whoever runs it: root's rights would let an append through where a user's would not.
    const std::optional<unsigned> existing = destination.attributes();
    if (existing && (*existing & platform::DosAttribute::ReadOnly))
        return {append ? 419 : 421, platform::DosError::AccessDenied};
    return {};
}

void DestinationCheck::wouldHaveWritten(const QString& hostDestination) {
    m_walked.insert(hostDestination);
}

} // namespace installer

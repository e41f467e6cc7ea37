// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A volume service that answers from a table of host folders instead of the host's mounts;
// folders not in the table have no label and are not on a network.

#include "platform/VolumeService.h"

#include <QMap>

namespace testsupport {

class FixedVolumeService : public platform::VolumeService {
public:
    QMap<QString, platform::VolumeInfo> volumes; // by host folder

    platform::VolumeInfo volume(const QString& hostFolder) const override {
        return volumes.value(hostFolder);
    }
};

} // namespace testsupport

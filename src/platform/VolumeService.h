#pragma once
// What the host tells about the file system that holds a drive's folder: its volume label and,
// for a network file system, the name it is connected to (the mount's source).

#include <QString>

namespace platform {

struct VolumeInfo {
    QString label; // empty when the file system has none
    bool network = false;
    QString networkName; // "//server/share", "server:/export"; empty unless network
};

class VolumeService {
public:
    virtual ~VolumeService() = default;
    virtual VolumeInfo volume(const QString& hostFolder) const = 0;
};

// The mount that holds the folder, from /proc/self/mountinfo; its label from the device's
// entry in /dev/disk/by-label.
class HostVolumeService : public VolumeService {
public:
    VolumeInfo volume(const QString& hostFolder) const override;
};

} // namespace platform

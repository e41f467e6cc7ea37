// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the host tells about the file system that holds a drive's folder: its volume label and,
// for a network file system, the name it is connected to (the mount's source).

#include <QByteArray>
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

// A line of /proc/self/mountinfo: where it is mounted, its file system type and its source.
struct MountEntry {
    QString mountPoint;
    QString type;
    QString source;
};

// The mount that holds a canonical host path (the longest mount point above it, the last
// one mounted there); empty when the text names none.
MountEntry mountHolding(const QByteArray& mountInfo, const QString& path);
// NFS, SMB, sshfs and the other file systems reached over a network.
bool isNetworkFileSystem(const QString& type);

// The mount that holds the folder, from /proc/self/mountinfo; its label from the device's
// entry in /dev/disk/by-label.
class HostVolumeService : public VolumeService {
public:
    VolumeInfo volume(const QString& hostFolder) const override;
};

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the host's mount table: which mount holds a folder, escaped mount points, and which
// file systems are reached over a network.
#include "platform/VolumeService.h"

#include <gtest/gtest.h>

namespace {

// The type and source follow the lone "-", and the number of fields before it varies: the first
// two lines carry a "shared" field, the next three none. Counting columns from the left would
// therefore misread some lines. A space in a mount point is written as octal \040, and the last
// line has to be skipped without harm to the rest.
const QByteArray MountInfo = "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
                             "30 22 8:3 / /home rw,relatime shared:2 - ext4 /dev/sda3 rw\n"
                             "41 30 0:50 / /home/ann/run\\040club rw - nfs4 server:/export/runs rw\n"
                             "42 22 0:51 / /media/cd ro - iso9660 /dev/sr0 ro\n"
                             "43 22 0:52 / /media/cd rw - fuse.sshfs ann@host:/data rw\n"
                             "garbage line\n";

TEST(VolumeService, TheLongestAndLastMountHoldingThePathWins) {
    struct Case {
        const char* path;
        const char* mountPoint;
        const char* type;
        const char* source;
    };
    // "/homework" starts with "/home" but is not under it, so a mount point matches only up to a
    // "/" or the end of the path. The run club path lies under "/", "/home" and its own mount, and
    // the longest wins. "/media/cd" is mounted twice, and the later line covers the earlier.
    const Case cases[] = {
        {"/etc", "/", "ext4", "/dev/sda2"},
        {"/home", "/home", "ext4", "/dev/sda3"},
        {"/homework", "/", "ext4", "/dev/sda2"},
        {"/home/ann/run club/2024", "/home/ann/run club", "nfs4", "server:/export/runs"},
        {"/media/cd", "/media/cd", "fuse.sshfs", "ann@host:/data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const platform::MountEntry mount = platform::mountHolding(MountInfo, QString::fromUtf8(c.path));
        EXPECT_EQ(mount.mountPoint, QString::fromUtf8(c.mountPoint));
        EXPECT_EQ(mount.type, QString::fromUtf8(c.type));
        EXPECT_EQ(mount.source, QString::fromUtf8(c.source));
    }
    // No mount found is an entry with an empty type, which isNetworkFileSystem below takes as not
    // a network.
    EXPECT_TRUE(platform::mountHolding("", QStringLiteral("/x")).type.isEmpty());
}

TEST(VolumeService, NetworkFileSystems) {
    for (const char* type : {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs"})
        EXPECT_TRUE(platform::isNetworkFileSystem(QString::fromLatin1(type))) << type;
    // The "fuse." prefix alone decides nothing: sshfs counts as a network, gvfsd-fuse does not.
    for (const char* type : {"ext4", "btrfs", "tmpfs", "fuse.gvfsd-fuse", ""})
        EXPECT_FALSE(platform::isNetworkFileSystem(QString::fromLatin1(type))) << type;
}

TEST(VolumeService, AMissingFolderHasNoVolume) {
    // There is no separate sign of failure: a missing folder reads as a local volume without a
    // label.
    const platform::VolumeInfo none = platform::HostVolumeService().volume(QStringLiteral("/no/such/folder"));
    EXPECT_FALSE(none.network);
    EXPECT_TRUE(none.label.isEmpty());
}

} // namespace

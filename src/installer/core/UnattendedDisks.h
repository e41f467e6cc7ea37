// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where an unattended run finds the other disks of a set. Nobody is there to type a disk's
// folder into the disk prompt, so it is the folder the command line gives for the disk's label
// (--disk LABEL=PATH), else a folder beside the first disk's whose name ends in the disk's
// number ("DISK2", "disk_2") and holds the file asked for. The first disk is in the source
// directory the installer started from.

#include <QList>
#include <QString>

#include <optional>

namespace platform {
class DriveMap;
}

namespace installer {

struct DiskFolder {
    QString label;
    QString folder; // DOS path
};

// The disk's number in its label: the one after "Disk" ("Kalvora Disk 2", "Disk 2 of 3"), else
// the label's last number. Nothing without a number.
std::optional<int> diskNumber(const QString& label);

struct DiskRequest {
    QString label;       // the entry's disk
    QString firstLabel;  // the disk the set starts on
    QString firstFolder; // its folder, the source directory at the start ("C:\SET\DISK1")
    QString file;        // the file asked for, below the disk's folder ("SUB\FILE.TX_")
};

// The disk's folder, with a trailing backslash; nothing when none is given and none beside
// the first holds the file.
std::optional<QString> diskFolder(const platform::DriveMap& drives, const QList<DiskFolder>& given,
                                  const DiskRequest& request);

// The source path below the folder ("SUB\FILE" of "C:\SET\DISK1\SUB\FILE"), or its file name
// when it lies elsewhere.
QString pathBelow(const QString& folder, const QString& source);

} // namespace installer

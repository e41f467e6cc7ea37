#pragma once
// Where an unattended run finds the other disks of a set. Nobody is there to answer the
// disk prompt, so a disk's folder is the one the command line gives for its label
// (--disk LABEL=PATH), else a folder beside the first disk's whose name ends in the disk's
// number ("DISK2", "disk_2") and holds the file asked for, else the first disk's own folder
// (a set copied into one folder).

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
    QString label;           // the entry's disk
    QString firstLabel;      // the disk the set starts on, in the source directory
    QString sourceDirectory; // the first disk's folder, as [R] expands ("C:\SET\DISK1\")
    QString source;          // the entry's source path, expanded
};

// The entry's source on its disk: the path below the first disk's folder taken to the disk's
// folder (or the file's name when the source lies elsewhere). The source as it is for the
// first disk (unless a folder is given for it), and when none beside holds the file.
QString sourceOnDisk(const platform::DriveMap& drives, const QList<DiskFolder>& given, const DiskRequest& request);

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the installer finds its script and files: the directory part of its command line (or
// of its own file name).

#include <QString>

#include <optional>

namespace platform {
class DriveMap;
}

namespace installer {

// Cuts a DOS path after its last backslash, keeping the backslash; a path with no backslash
// past its first two characters gives those two ("B:"). "B:\DISK1\" stays, "B:\DISK1" gives
// "B:\", "B:" stays "B:".
QString sourceDirectoryOf(const QString& dosPath);

// The command-line argument as a DOS path: one that starts with a drive letter and ":" is
// taken as it stands; anything else is a host path, turned into a DOS path through the drive
// map, with a trailing backslash when it names an existing folder or ends with a slash.
QString commandLineToDosPath(const QString& argument, const platform::DriveMap& drives);

// Why the SOURCE of a command line cannot be used: nothing is there (a DOS path is looked for
// through the drive map), and its folder's would be taken in its place. Nothing when it exists.
std::optional<QString> missingSource(const QString& argument, const platform::DriveMap& drives);

} // namespace installer

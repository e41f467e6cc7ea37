// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a killed installation can leave besides what its record lists as done: temporary copies
// the record names ("temp" lines) that were never renamed into place. The next installation
// into the same directory, and an uninstall, remove those that no process holds.

#include "installer/record/InstallRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class DriveMap;
}

namespace installer {

// The host path of the temporary a "temp" entry names, beside its file; empty when the name is
// no temporary of that file (then nothing of it is touched).
QString temporaryHostPath(const platform::DriveMap& drives, const RecordEntry& entry);

// Removes the temporaries the entries name below folder that are still there and held by no
// process; the host paths of those that stay.
QStringList removeLeftTemporaries(const platform::DriveMap& drives, const QList<RecordEntry>& entries,
                                  const QString& folder);

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command-line import: "kalvora-import FILE... [--log LOGFILE] [--dry-run] [--other-sports]"
// puts the runs of watches' files into the run log as "Import Runs into Log" does, and prints a
// line per file and a last line with the total to out. A file refused, a log that cannot be
// written or output that cannot be written gives status 1, wrong arguments status 2.

#include "platform/DriveMap.h"

#include <QIODevice>
#include <QStringList>

namespace importer {

// arguments: the whole command line, program name first. settingsHostPath: KALVORA3.INI, whose
// log settings name the log (unless --log does) and choose the columns of its lines.
int RunImportCommand(const QStringList& arguments, const platform::DriveMap& drives,
                     const QString& settingsHostPath, QIODevice& out, QIODevice& err);

} // namespace importer

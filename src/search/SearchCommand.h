// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command-line search: "kalvora-search NAME" runs the stored search NAME from KALVORA3.INI,
// "kalvora-search [options] TEXT LOGFILE" an ad hoc one by the same rules. The listing (or,
// with --stats, the statistics) goes to out; refusals and failures go to err with status 1,
// wrong arguments with status 2.

#include "platform/DriveMap.h"
#include "platform/TempFileService.h"

#include <QIODevice>
#include <QStringList>

namespace search {

// arguments: the whole command line, program name first. settingsHostPath: KALVORA3.INI.
int RunSearchCommand(const QStringList& arguments, const platform::DriveMap& drives,
                     platform::TempFileService& tempFiles, const QString& settingsHostPath, QIODevice& out,
                     QIODevice& err);

} // namespace search

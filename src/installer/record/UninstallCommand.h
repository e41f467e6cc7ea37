// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The uninstall the command line asks for: finding the record, trusting and reading it, the run
// and its summary.

#include "installer/record/InUseCheck.h"
#include "platform/PathSafety.h"

#include <QString>

#include <functional>

namespace platform {
class DriveMap;
}

namespace installer {

// install --uninstall: destination is the destination directory (a DOS path, or a host path)
// holding INSTALL.LOG, or the record file itself; where a killed uninstall moved the record
// away from its folders, it is found there. Every line goes to log. True when all of the
// record was undone as far as it can be (kept files are reported, not failures; files left in
// use are). A record that another user could have written (see recordDistrust) is refused whole.
bool uninstallFrom(const platform::DriveMap& drives, const QString& destination,
                   const std::function<void(const QString&)>& log,
                   const platform::PathInspector& inspector = platform::hostInspector(),
                   const InUseCheck& inUse = {});

} // namespace installer

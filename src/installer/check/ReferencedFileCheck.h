// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files the rest of the script names, which the copy list must install unless they are
// there already: the programs the menu items and the run after installation start, the
// registration files, and the INI files in the destination. Also the lists' option masks and
// the entries after the one that ends each list.

#include <QSet>
#include <QString>

namespace platform {
class DriveMap;
}

namespace installer::check {

class CheckedScript;

// installed: the DOS paths the copy list installs, folded.
void checkReferencedFiles(CheckedScript& script, const platform::DriveMap& drives,
                          const QSet<QString>& installed);

} // namespace installer::check

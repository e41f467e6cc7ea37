// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The copy list, entry by entry as the installer walks it: option masks, destination folders
// longer than a folder may be, sources missing from their disk, damaged or of another size than
// the entry says, and entries after the one that ends the walk.

#include <QSet>
#include <QString>

namespace installer::check {

class CheckedScript;
struct CheckServices;

// The DOS paths the copy list installs, folded (a missing source's too: it is what the author
// meant to install).
QSet<QString> checkCopyList(CheckedScript& script, const CheckServices& services);

} // namespace installer::check

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an uninstall did and kept, and the summary it ends with.

#include <QStringList>

namespace installer {

struct UninstallReport {
    QStringList removed;       // files and menu files
    QStringList restored;      // INI values ("C:\WINDOWS\A.INI [Section] Key"), REG.DAT keys, defaults
    QStringList directories;   // removed
    QStringList changed;       // kept: changed since the installation
    QStringList replaced;      // kept: they replaced an earlier file
    QStringList inUse;         // kept: a running program uses them ("C:\PROG\A.EXE, in use by ...")
    QStringList registrations; // merged, not undone
    QStringList failures;      // could not be removed or put back, with the reason
    QStringList refused;       // entries naming what this installation could not have written
    bool recordRemoved = false;

    // Everything undone as far as it can be: kept files that changed or replaced others are no
    // failure, files left in use are.
    bool complete() const { return failures.isEmpty() && refused.isEmpty() && inUse.isEmpty(); }
};

// The summary's lines, the last the outcome.
QStringList summaryLines(const UninstallReport& report);

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The script checker: reads an installation set's script as the installer reads it (the same
// profile reader and value conventions) and lists every fault an author can make before a user
// meets it: names the installer never reads, copy entries whose source, size, destination or
// option mask is wrong or that no walk reaches, texts past their limits or with control
// characters, access keys used twice in the main window, menu items, programs and registration
// files no copy entry installs, and pictures the picture show could not read.

#include "installer/check/CheckServices.h"
#include "installer/check/Finding.h"

#include <QString>

#include <vector>

namespace installer::check {

// sourceDirectory: the DOS folder holding install.inf, as the installer holds it at start-up
// (ending with a backslash, or a bare drive).
std::vector<Finding> checkInstallationSet(const QString& sourceDirectory, const CheckServices& services);

enum class ReportFormat {
    Plain, // "install.inf, line 12, [FileCopy] 3: ..."
    Gcc,   // "/host/path/install.inf:12: error: [FileCopy] 3: ...", for editors that jump to it
};

// One line of the report; scriptPath names the script as the format wants it.
QString reportLine(const Finding& finding, const QString& scriptPath, ReportFormat format);

} // namespace installer::check

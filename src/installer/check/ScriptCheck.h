// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The script checker: reads an installation set's script as the installer reads it (the same
// profile reader and value conventions) and lists every fault an author can make before a user
// meets it: names the installer never reads, copy entries whose source, size, destination or
// option mask is wrong or that no walk reaches, texts past their limits or with control
// characters, access keys used twice in the main window, menu items, programs and registration
// files no copy entry installs, and pictures the picture show could not read.

#include "installer/core/UnattendedDisks.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace platform {
class DriveMap;
class LzService;
} // namespace platform

namespace installer::check {

struct Finding {
    int line = 0;  // of the script, from 1; 0 when no line of it is to blame
    QString where; // "[FileCopy] 3", "[FileCopys]": the section and key it is about
    QString message;
};

struct CheckServices {
    const platform::DriveMap& drives;
    platform::LzService& lz;
    // The disks' folders as --disk gives them (DOS paths); the other disks are looked for as the
    // unattended run looks for them.
    QList<DiskFolder> disks;
    // Why the picture show could not read the bitmap (its bytes, expanded), empty when it can.
    std::function<QString(const QByteArray& bitmap)> pictureProblem;
};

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

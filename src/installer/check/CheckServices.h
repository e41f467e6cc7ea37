// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the script checker reads an installation set through.

#include "installer/core/UnattendedDisks.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace platform {
class DriveMap;
class LzService;
} // namespace platform

namespace installer::check {

struct CheckServices {
    const platform::DriveMap& drives;
    platform::LzService& lz;
    // The disks' folders as --disk gives them (DOS paths); the other disks are looked for as the
    // unattended run looks for them.
    QList<DiskFolder> disks;
    // Why the picture show could not read the bitmap (its bytes, expanded), empty when it can.
    std::function<QString(const QByteArray& bitmap)> pictureProblem;
};

} // namespace installer::check

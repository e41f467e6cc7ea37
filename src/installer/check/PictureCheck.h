// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures the script shows, as the picture show and the desktop would read them, and the
// help file it offers: missing from the source folder, damaged, compressed where they are read in
// place, or a picture the picture show cannot read.

#include <QString>

namespace installer::check {

class CheckedScript;
struct CheckServices;

// sourceDirectory: the DOS folder holding the script.
void checkPictures(CheckedScript& script, const CheckServices& services, const QString& sourceDirectory);

} // namespace installer::check

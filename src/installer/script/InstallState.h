// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values that every step of an installation reads and the processes change: the continue
// flag, the option string and the directories the expansion tokens stand for. One instance
// lives for the whole run, owned by the program's environment.

#include "installer/script/ContinueFlag.h"

#include <QString>

namespace installer {

struct InstallState {
    ContinueFlag continueFlag;
    // One "1" or "0" per option button, in button order; empty until the main window first
    // reads its buttons, and empty selects every entry.
    QString optionString;
    // Ends with a backslash (or is a bare drive such as "A:") until Install; from then on it
    // has no trailing backslash.
    QString sourceDirectory;
    // Empty until the main window first checks its field; from Install on the confirmed
    // destination without a trailing backslash.
    QString destinationDirectory;
    QString windowsDirectory; // "C:\WINDOWS"
    QString systemDirectory;  // "C:\WINDOWS\SYSTEM"
};

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as the script builds it: its texts' tokens, a destination longer than its
// field, and options whose access keys are taken already. Counts the options for the option
// masks of the lists checked after it.

namespace installer::check {

class CheckedScript;

void checkMainWindow(CheckedScript& script);

} // namespace installer::check

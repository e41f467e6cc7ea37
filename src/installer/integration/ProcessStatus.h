#pragma once
// What the registration, initialization and shell processes show first in the status dialog:
// their title, the value lines and the other labels emptied, and "Please Wait" (nothing in
// debug mode, which shows its own lines instead).

#include "installer/core/InstallerUi.h"

namespace installer {

void showProcessStatus(InstallerUi& ui, int titleId, bool debugMode);

// The debug mode's pause per entry.
constexpr int DebugPauseMs = 1500;

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the registration, initialization and shell processes and the run after install share:
// the installation's environment, the script's conventions, the windows and the message pump;
// and the steps they take alike.

#include "installer/core/InstallRecorder.h"
#include "installer/core/InstallerEnvironment.h"
#include "installer/core/InstallerUi.h"
#include "installer/core/MessagePump.h"
#include "installer/script/ScriptConventions.h"

#include <QString>
#include <QStringList>

namespace installer {

struct ProcessContext {
    InstallerEnvironment& environment;
    const ScriptConventions& script;
    InstallerUi& ui;
    MessagePump& pump;
    InstallRecorder* record = nullptr; // none: nothing is recorded

    ContinueFlag& flag() const { return environment.state.continueFlag; }
    InstallRecorder& recorder() const { return record ? *record : InstallRecorder::none(); }
    bool debugMode() const { return environment.debugMode; }
};

// The status dialog at a process's start: its title, the value lines and the other labels
// emptied, and "Please Wait" (nothing in debug mode, which shows its own lines instead).
void showProcessStatus(const ProcessContext& context, int titleId);

// One numbered entry of a section, expanded and split into its fields (always fieldCount of
// them); a failed expansion or split clears the continue flag.
struct ScriptEntry {
    QString value; // expanded: its option mask decides
    QStringList fields;
};
ScriptEntry readEntry(const ProcessContext& context, const QString& section, int number, int fieldCount);

// The debug mode's pause per entry.
constexpr int DebugPauseMs = 1500;

} // namespace installer

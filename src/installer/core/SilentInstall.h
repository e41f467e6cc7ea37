#pragma once
// The unattended run: what the main window would do with its initial settings, changed by the
// command line's destination and option states, then one press of Install.

#include "installer/core/InstallFlow.h"

#include <QString>

#include <functional>
#include <optional>

namespace installer {

class InstallerSession;

struct SilentRequest {
    std::optional<QString> destination; // else [MainWindow] StartDestDir
    QString optionStates;               // "0101": states of the first buttons; others keep theirs
};

// True when every character is "0" or "1".
bool validOptionStates(const QString& states);

// Runs the installation; log receives the disk-space figures. Returns the flow's outcome.
InstallOutcome runSilentInstall(InstallerSession& session, const SilentRequest& request,
                                const std::function<void(const QString&)>& log);

} // namespace installer

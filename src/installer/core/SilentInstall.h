// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The unattended run: what the main window would do with its initial settings, changed by the
// command line's destination and option states, then one press of Install.

#include "installer/core/InstallFlow.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace installer {

class InstallerSession;

struct SilentRequest {
    std::optional<QString> destination; // else [MainWindow] StartDestDir
    QString optionStates;               // "0101": states of the first buttons; others keep theirs
    QDateTime startedAt;                // for the log's header
    SpaceFigures* figures = nullptr;    // when given, receives the disk-space figures
};

// True when every character is "0" or "1".
bool validOptionStates(const QString& states);

// An option's caption as one plain line: "&&" is "&", other "&" marks go, line breaks ([n])
// become blanks, so each option stays one line of the log.
QString plainOptionText(const QString& caption);

// How an unattended installation ended: complete only when the flow completed and every
// selected file is in place.
struct SilentOutcome {
    InstallOutcome flow = InstallOutcome::Refused;
    QStringList leftOut; // selected files not put in place (DOS paths)
    bool complete() const { return flow == InstallOutcome::Completed && leftOut.isEmpty(); }
};

// Why an unattended run does not start RunProgram: not asked for (runAfter), or no display
// for it. Empty when it starts.
QString unattendedStartRefusal(bool runAfter, bool display);

// The log's last line; a completed flow with files left out names them.
QString outcomeLine(const SilentOutcome& outcome);
// The same after a start-up that failed (no outcome of the flow).
QString failedStartLine();

// Runs the installation; log receives a header (date, source, destination, options), the
// options and the disk-space figures, and at the end the outcome line.
SilentOutcome runSilentInstall(InstallerSession& session, const SilentRequest& request,
                               const std::function<void(const QString&)>& log);

} // namespace installer

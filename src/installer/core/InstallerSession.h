// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything an installation needs once start-up has succeeded, built in the right order and
// kept together for the program's run: the script and its conventions, the copy counters, the
// disk-space accounting, the directory maker, the message pump, the processes and the flow.
// The main window (or the unattended run) drives the flow through it.

#include "installer/core/CopyCounters.h"
#include "installer/core/DirectoryCreator.h"
#include "installer/core/DiskSpace.h"
#include "installer/core/InstallFlow.h"
#include "installer/core/InstallProcess.h"
#include "installer/core/InstallRecorder.h"
#include "installer/core/InstallerEnvironment.h"
#include "installer/core/InstallerUi.h"
#include "installer/core/LengthMessage.h"
#include "installer/core/MainWindowSettings.h"
#include "installer/core/MessagePump.h"
#include "installer/script/InstallScript.h"
#include "installer/script/ScriptConventions.h"

namespace platform {
class DriveMap;
class FreeSpaceService;
} // namespace platform

namespace installer {

class InstallerSession {
public:
    InstallerSession(InstallerEnvironment& environment, platform::DriveMap& drives,
                     platform::FreeSpaceService& freeSpace, InstallerUi& ui, Waiting waiting);
    InstallerSession(const InstallerSession&) = delete;
    InstallerSession& operator=(const InstallerSession&) = delete;

    // The main window's creation: sets the continue flag and reads [MainWindow].
    MainWindowSettings createMainWindow();

    // The registration, initialization and shell processes and the end of a completed
    // installation (the run after install); without them those do nothing, and a completed
    // installation shows the completion notice alone.
    void attachIntegration(InstallProcess& registration, InstallProcess& initialization,
                           InstallProcess& shell, InstallProcess& completion);

    InstallerEnvironment& environment() { return m_environment; }
    const ScriptConventions& conventions() const { return m_conventions; }
    CopyCounters& counters() { return m_counters; }
    DiskSpace& diskSpace() { return m_diskSpace; }
    DirectoryCreator& directories() { return m_directories; }
    MessagePump& pump() { return m_pump; }
    InstallFlow& flow() { return m_flow; }

    // The processes the flow runs, plugged in by the subsystems that build them.
    ProcessSlot& copyProcess() { return m_copy; }
    // Where the steps tell what they did; records nothing until a recorder is plugged in.
    RecorderSlot& recorder() { return m_recorder; }
    ProcessSlot& registrationProcess() { return m_registration; }
    ProcessSlot& initializationProcess() { return m_initialization; }
    ProcessSlot& shellProcess() { return m_shell; }
    // The end of a completed installation: the completion notice alone until the run after
    // install is plugged in.
    ProcessSlot& completionProcess() { return m_completion; }

private:
    InstallerEnvironment& m_environment;
    InstallScript m_script;
    LengthMessage m_lengthMessage;
    ScriptConventions m_conventions;
    CopyCounters m_counters;
    DiskSpace m_diskSpace;
    RecorderSlot m_recorder;
    DirectoryCreator m_directories;
    MessagePump m_pump;
    ProcessSlot m_copy;
    ProcessSlot m_registration;
    ProcessSlot m_initialization;
    ProcessSlot m_shell;
    CompletionNotice m_notice;
    ProcessSlot m_completion{&m_notice};
    InstallFlow m_flow;
};

} // namespace installer

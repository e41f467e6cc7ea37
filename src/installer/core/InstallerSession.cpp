// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/InstallerSession.h"

namespace installer {

namespace {

// Wires the session's parts together over one environment and starts the main window's settings.
// The write mode is chosen once, at construction, so dryRun, debugMode and the script copy must be
// set before a session is built. A dry run wins over debug mode.
DirectoryWrites directoryWrites(const InstallerEnvironment& environment) {
    if (environment.dryRun)
        return DirectoryWrites::DryRun;
    return environment.debugMode ? DirectoryWrites::DebugMode : DirectoryWrites::Made;
}

} // namespace

// Members are built in their declared order, which puts each part after those it refers to; the
// flow comes last because it takes the slots, the disk space and the directory maker.
InstallerSession::InstallerSession(InstallerEnvironment& environment, platform::DriveMap& drives,
                                   platform::FreeSpaceService& freeSpace, InstallerUi& ui, Waiting waiting)
    : m_environment(environment), m_script(environment.scriptCopy), m_lengthMessage(ui),
      m_conventions(m_script, environment.state, m_lengthMessage),
      m_diskSpace(m_conventions, m_counters, drives, freeSpace, ui),
      m_directories(drives, ui, environment.state.continueFlag, directoryWrites(environment), m_recorder),
      m_pump(environment.state.continueFlag, waiting), m_notice(ui),
      m_flow(environment, m_diskSpace, m_directories, ui,
             InstallProcesses{m_copy, m_registration, m_initialization, m_shell, m_completion}) {}

MainWindowSettings InstallerSession::createMainWindow() {
    m_environment.state.continueFlag.set();
    return MainWindowSettings::read(m_conventions);
}

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer's changes to the system after the copy: registration files, INI changes, the
// program group and the run after install, built over the session and attached to its flow.

#include "installer/integration/InitializationProcess.h"
#include "installer/integration/RegistrationEditor.h"
#include "installer/integration/RegistrationProcess.h"
#include "installer/integration/RunAfterInstall.h"
#include "installer/integration/ShellProcess.h"
#include "platform/DesktopMenuServer.h"

namespace platform {
class DriveMap;
class InUseProbe;
class ProgramStarter;
class ShellServer;
} // namespace platform

namespace installer {

class InstallerSession;
class TemporaryCopies;

struct IntegrationServices {
    const platform::DriveMap& drives;
    TemporaryCopies& copies;
    platform::ProgramStarter& starter;
    platform::ShellServer& shell;
    platform::DesktopFolders folders; // where the stand-in registration editor writes
    bool desktopWindow = false;       // a desktop window is shown behind the installer
    platform::InUseProbe* inUse = nullptr; // none: no INI file counts as in use
};

class SystemIntegration {
public:
    SystemIntegration(InstallerSession& session, InstallerUi& ui, const IntegrationServices& services);
    SystemIntegration(const SystemIntegration&) = delete;
    SystemIntegration& operator=(const SystemIntegration&) = delete;

private:
    RegistrationEditor m_editor;
    RegistrationProcess m_registration;
    InitializationProcess m_initialization;
    ShellProcess m_shell;
    RunAfterInstall m_runAfterInstall;
};

} // namespace installer

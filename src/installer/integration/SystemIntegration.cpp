// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/integration/SystemIntegration.h"

#include "installer/core/InstallerSession.h"

namespace installer {

namespace {

// Builds the four installation steps over one session and plugs them into its flow, contextOf()
// giving them the same environment, script conventions, pump and recorder.
ProcessContext contextOf(InstallerSession& session, InstallerUi& ui) {
    return {session.environment(), session.conventions(), ui, session.pump(), &session.recorder()};
}

} // namespace

// m_registration takes m_editor, so m_editor has to stay declared before it: members are
// initialized in the order of their declaration, whatever the order written here.
SystemIntegration::SystemIntegration(InstallerSession& session, InstallerUi& ui,
                                     const IntegrationServices& services)
    : m_editor(services.drives, services.folders, services.starter, session.recorder()),
      m_registration(contextOf(session, ui), services.drives, services.copies, services.starter, m_editor),
      m_initialization(contextOf(session, ui), services.drives, services.inUse),
      m_shell(contextOf(session, ui), services.shell),
      m_runAfterInstall(contextOf(session, ui), services.starter, services.desktopWindow) {
    // Plugged in the body, when all the members have been constructed.
    session.registrationProcess().plug(m_registration);
    session.initializationProcess().plug(m_initialization);
    session.shellProcess().plug(m_shell);
    session.completionProcess().plug(m_runAfterInstall);
}

} // namespace installer

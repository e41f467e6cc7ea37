#include "installer/integration/SystemIntegration.h"

#include "installer/core/InstallerSession.h"

namespace installer {

SystemIntegration::SystemIntegration(InstallerSession& session, InstallerUi& ui,
                                     const IntegrationServices& services)
    : m_editor(services.drives, services.folders, services.starter),
      m_registration(session.environment(), session.conventions(), ui, session.pump(), services.drives,
                     services.copies, services.starter, m_editor),
      m_initialization(session.environment(), session.conventions(), ui, session.pump(), services.drives),
      m_shell(session.environment(), session.conventions(), ui, session.pump(), services.shell),
      m_runAfterInstall(session.environment(), session.conventions(), ui, session.pump(), services.starter,
                        services.desktopWindow) {
    session.registrationProcess().plug(m_registration);
    session.initializationProcess().plug(m_initialization);
    session.shellProcess().plug(m_shell);
    session.completionProcess().plug(m_runAfterInstall);
}

} // namespace installer

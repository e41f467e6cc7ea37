// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/record/SessionRecord.h"

#include "installer/core/InstallerSession.h"

namespace installer {

// Builds the writer and the shell server, then plugs at most one recorder into the session. The
// shell server is given the session's recorder, not the writer, so it does not depend on which one
// is plugged.
SessionRecord::SessionRecord(InstallerSession& session, const platform::DriveMap& drives,
                             platform::DesktopMenuServer& menus, InstallerUi& ui, InstallRecorder* instead)
    : m_writer(drives, session.environment().state,
               recordFileName(session.conventions().script().readString(QStringLiteral("Basic"),
                                                                        QStringLiteral("InstallRecord"))),
               ui),
      m_shell(drives, menus, session.recorder()) {
    // Tested first, so a replacement is plugged in debug mode too.
    if (instead)
        session.recorder().plug(*instead);
    else if (!session.environment().debugMode)
        session.recorder().plug(m_writer);
}

} // namespace installer

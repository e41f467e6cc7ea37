// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/copy/HostCopyProcess.h"

#include "installer/core/InstallerSession.h"

namespace installer {

// The services are declared before the engine, so they exist when it is built and outlive it; the
// engine is plugged into the session only once it is complete.
HostCopyProcess::HostCopyProcess(InstallerSession& session, platform::DriveMap& drives, InstallerUi& ui)
    : m_engine(session.environment(), session.conventions(), session.counters(), session.directories(),
               session.pump(), ui, CopyServices{drives, m_files, m_lz, m_versions, m_inUse},
               session.recorder()) {
    session.copyProcess().plug(m_engine);
}

} // namespace installer

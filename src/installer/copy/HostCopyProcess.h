// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The copy engine on the host's files, versions and processes, plugged into a session's flow
// in place of its empty copy step.

#include "installer/copy/CopyEngine.h"
#include "platform/FileService.h"
#include "platform/InUseProbe.h"
#include "platform/LzService.h"
#include "platform/VersionResource.h"

namespace installer {

class InstallerSession;

class HostCopyProcess {
public:
    HostCopyProcess(InstallerSession& session, platform::DriveMap& drives, InstallerUi& ui);
    HostCopyProcess(const HostCopyProcess&) = delete;
    HostCopyProcess& operator=(const HostCopyProcess&) = delete;

    CopyEngine& engine() { return m_engine; }

private:
    platform::HostFileService m_files;
    platform::HostLzService m_lz{m_files};
    platform::HostVersionService m_versions;
    platform::ProcInUseProbe m_inUse;
    CopyEngine m_engine;
};

} // namespace installer

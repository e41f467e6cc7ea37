// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installation record plugged into a session: the writer (none in debug mode, which
// writes nothing), or the dry run's listing in its place, and the desktop menu server whose
// files the recorder is told of. The integration takes shell() as its shell server.

#include "installer/record/InstallRecordWriter.h"
#include "installer/record/RecordingShellServer.h"

namespace installer {

class InstallerSession;

class SessionRecord {
public:
    // instead: a recorder that takes the writer's place (the dry run's listing).
    SessionRecord(InstallerSession& session, const platform::DriveMap& drives,
                  platform::DesktopMenuServer& menus, InstallerUi& ui, InstallRecorder* instead = nullptr);
    SessionRecord(const SessionRecord&) = delete;
    SessionRecord& operator=(const SessionRecord&) = delete;

    platform::ShellServer& shell() { return m_shell; }

private:
    InstallRecordWriter m_writer;
    RecordingShellServer m_shell;
};

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop menu server with every file it writes, and every folder it makes for them (as a
// DOS path), told to the recorder.

#include "installer/core/InstallRecorder.h"
#include "platform/DesktopMenuServer.h"
#include "platform/DriveMap.h"

namespace installer {

class RecordingShellServer : public platform::ShellServer {
public:
    RecordingShellServer(const platform::DriveMap& drives, platform::DesktopMenuServer& server,
                         InstallRecorder& recorder)
        : m_drives(drives), m_server(server), m_recorder(recorder) {}

    bool shellRunning() const override { return m_server.shellRunning(); }
    bool initiate() override { return m_server.initiate(); }
    bool execute(const QString& commands) override {
        const bool delivered = m_server.execute(commands);
        for (const QString& folder : m_server.createdFolders())
            m_recorder.directoryCreated(m_drives.toDosPath(folder));
        for (const QString& path : m_server.writtenFiles())
            m_recorder.menuFileWritten(path, m_server.replacedFiles().contains(path));
        return delivered;
    }
    void terminate(int milliseconds) override { m_server.terminate(milliseconds); }

private:
    const platform::DriveMap& m_drives;
    platform::DesktopMenuServer& m_server;
    InstallRecorder& m_recorder;
};

} // namespace installer

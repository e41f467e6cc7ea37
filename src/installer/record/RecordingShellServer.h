#pragma once
// The desktop menu server with every file it writes told to the recorder.

#include "installer/core/InstallRecorder.h"
#include "platform/DesktopMenuServer.h"

namespace installer {

class RecordingShellServer : public platform::ShellServer {
public:
    RecordingShellServer(platform::DesktopMenuServer& server, InstallRecorder& recorder)
        : m_server(server), m_recorder(recorder) {}

    bool shellRunning() const override { return m_server.shellRunning(); }
    bool initiate() override { return m_server.initiate(); }
    bool execute(const QString& commands) override {
        const bool delivered = m_server.execute(commands);
        for (const QString& path : m_server.writtenFiles())
            m_recorder.menuFileWritten(path, m_server.replacedFiles().contains(path));
        return delivered;
    }
    void terminate(int milliseconds) override { m_server.terminate(milliseconds); }

private:
    platform::DesktopMenuServer& m_server;
    InstallRecorder& m_recorder;
};

} // namespace installer

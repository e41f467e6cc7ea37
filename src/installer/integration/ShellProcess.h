// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shell process: after asking (601), it sends the script's program group and its selected
// items to the shell server as one command text, "[CreateGroup" + PMGroup + "]", then
// "[AddItem" + item + "]" per selected item, then "[ExitProgman(1)]" when the shell was not
// running before, and waits (at most 10 s) for the server to end the conversation.

#include "installer/core/InstallProcess.h"
#include "installer/integration/ProcessContext.h"

#include <optional>

namespace platform {
class ShellServer;
}

namespace installer {

// The command text for the script under the current option string, or nothing after 608
// (PMGroup missing) has been reported. shellRunning: the shell ran before (no exit command).
// onItem is called per selected item with its text (the debug mode's display).
std::optional<QString> shellCommandText(const ScriptConventions& script, InstallerUi& ui, bool shellRunning,
                                        const std::function<void(const QString& item)>& onItem = {});

class ShellProcess : public InstallProcess {
public:
    ShellProcess(const ProcessContext& context, platform::ShellServer& server);
    void run() override;

    // The longest wait for the server's end of the conversation.
    static constexpr int TerminateWaitMs = 10000;

private:
    void showItem(const QString& item);

    ProcessContext m_context;
    platform::ShellServer& m_server;
};

} // namespace installer

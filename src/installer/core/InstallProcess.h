// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One step the install flow runs behind the status dialog: the copy, registration,
// initialization and shell processes, and the ending of a completed installation. Each does
// nothing when the continue flag is 0 on entry, reports its own failures and clears the flag.

namespace installer {

class InstallProcess {
public:
    virtual ~InstallProcess() = default;
    virtual void run() = 0;
};

// The place of one process in the flow: runs the process plugged into it, and while none is,
// the fallback it was made with, or nothing (a process whose work has not been built yet).
class ProcessSlot : public InstallProcess {
public:
    explicit ProcessSlot(InstallProcess* fallback = nullptr) : m_process(fallback) {}
    void plug(InstallProcess& process) { m_process = &process; }
    void run() override {
        if (m_process)
            m_process->run();
    }

private:
    InstallProcess* m_process;
};

} // namespace installer

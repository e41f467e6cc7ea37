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

// A process whose work has not been built yet: it leaves everything as it is.
class PendingProcess : public InstallProcess {
public:
    void run() override {}
};

// A process built by another part of the installer (system integration) and attached once
// the session exists; until then the fallback runs, or nothing.
class ProcessSlot : public InstallProcess {
public:
    explicit ProcessSlot(InstallProcess* fallback = nullptr) : m_process(fallback) {}
    void attach(InstallProcess& process) { m_process = &process; }
    void run() override {
        if (m_process)
            m_process->run();
    }

private:
    InstallProcess* m_process;
};

} // namespace installer

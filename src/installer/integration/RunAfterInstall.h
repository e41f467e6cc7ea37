#pragma once
// The end of a completed installation: the completion notice (unless HideNormalComplete asks
// otherwise for a selected run part), then, when [ExecuteAfterInstall] OptionsForExec selects
// it, RunText as a note or a Yes/No question and RunProgram started through the program
// starter (never a shell: metacharacters are plain text of its arguments). 410 when it cannot
// start; the installation still counts as complete. With ShowDesktopDuringExec and a desktop
// window the installer waits while the program runs.

#include "installer/core/InstallFlow.h"
#include "installer/core/InstallProcess.h"
#include "installer/core/InstallerEnvironment.h"
#include "installer/core/InstallerUi.h"
#include "installer/core/MessagePump.h"
#include "installer/script/ScriptConventions.h"

namespace platform {
class ProgramStarter;
}

namespace installer {

class RunAfterInstall : public InstallProcess {
public:
    // desktopWindow: a desktop window is shown (the windowed installer with [Basic] ShowDesktop).
    RunAfterInstall(InstallerEnvironment& environment, const ScriptConventions& script, InstallerUi& ui,
                    MessagePump& pump, platform::ProgramStarter& starter, bool desktopWindow);
    void run() override;

private:
    bool answeredYes();

    InstallerEnvironment& m_environment;
    const ScriptConventions& m_script;
    InstallerUi& m_ui;
    MessagePump& m_pump;
    platform::ProgramStarter& m_starter;
    bool m_desktopWindow;
    CompletionNotice m_notice;
};

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The end of a completed installation: the completion notice (unless HideNormalComplete asks
// otherwise for a selected run part), then, when [ExecuteAfterInstall] OptionsForExec selects
// it, RunText as a note or a Yes/No question and RunProgram started through the program
// starter (never a shell: metacharacters are plain text of its arguments). 410 when it cannot
// start; the installation still counts as complete. With ShowDesktopDuringExec and a desktop
// window the installer waits while the program runs. Unattended, the program is started only
// when the command line asks for it and a display is there; otherwise a note says why not.

#include "installer/core/InstallFlow.h"
#include "installer/core/InstallProcess.h"
#include "installer/integration/ProcessContext.h"

namespace platform {
class ProgramStarter;
}

namespace installer {

class RunAfterInstall : public InstallProcess {
public:
    // desktopWindow: a desktop window is shown (the windowed installer with [Basic] ShowDesktop).
    RunAfterInstall(const ProcessContext& context, platform::ProgramStarter& starter, bool desktopWindow);
    void run() override;

private:
    bool answeredYes();

    ProcessContext m_context;
    platform::ProgramStarter& m_starter;
    bool m_desktopWindow;
    CompletionNotice m_notice;
};

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/integration/RunAfterInstall.h"

#include "installer/core/FormatText.h"
#include "installer/core/StringTable.h"
#include "platform/ProgramStarter.h"

namespace installer {
namespace {

const QString Section = QStringLiteral("ExecuteAfterInstall");

} // namespace

RunAfterInstall::RunAfterInstall(const ProcessContext& context, platform::ProgramStarter& starter,
                                 bool desktopWindow)
    : m_context(context), m_starter(starter), m_desktopWindow(desktopWindow), m_notice(context.ui) {}

// Without a RunText there is nothing to ask, and that counts as a yes. With YNButtons at 0 the
// text is only a notice, so whatever closes the dialog counts as a yes as well.
bool RunAfterInstall::answeredYes() {
    QString note = m_context.script.script().readString(Section, QStringLiteral("RunText"));
    m_context.script.ExpandTokens(note); // a failed expansion leaves it as it was
    if (note.isEmpty())
        return true;
    const bool question = m_context.script.script().readInt(Section, QStringLiteral("YNButtons")) != 0;
    const int answer = m_context.ui.showMessageDialog(note, tableText(602),
                                                      question ? MessageStyle::YesNo : MessageStyle::Ok, 400,
                                                      DialogOwner::StatusDialog);
    return !question || answer == ResultYes;
}

void RunAfterInstall::run() {
    const InstallScript& script = m_context.script.script();
    const QString mask = script.readString(Section, QStringLiteral("OptionsForExec"));
    const bool selected = m_context.script.OptionMaskPasses(mask);
    // The usual completion notice is left out only if the option mask passes and the script asks
    // for it; a mask that fails still gets the notice before the return below.
    if (selected && script.readInt(Section, QStringLiteral("HideNormalComplete")) != 0)
        m_context.ui.setStatusText(StatusLine::Label2, {});
    else
        m_notice.run();
    if (!selected)
        return;
    QString program = script.readString(Section, QStringLiteral("RunProgram"));
    m_context.script.ExpandTokens(program);
    // Unattended, nobody asked for the program (or there is no display for it): it is not
    // started, and not asked about.
    if (const QString& refusal = m_context.environment.notStartedBecause;
        !refusal.isEmpty() && !program.isEmpty()) {
        m_context.recorder().programToStart(program, refusal);
        m_context.ui.note(QStringLiteral("Not started: %1 (%2)").arg(program, refusal));
        return;
    }
    // The question comes before the test for an empty program, so a script can use RunText purely
    // as a closing message.
    if (!answeredYes() || program.isEmpty())
        return;
    if (m_context.debugMode()) {
        m_context.recorder().programToStart(program, {});
        m_context.ui.showErrorBox(program, DialogOwner::StatusDialog, tableText(611));
        return;
    }
    const platform::StartResult started = m_starter.start(program);
    // A failed start is reported but leaves the continue flag set, unlike a failed merge in the
    // registration process.
    if (!started.program) {
        m_context.ui.showErrorBox(formatMessage(410, {program}), DialogOwner::StatusDialog);
        return;
    }
    // Waiting needs both the script's setting and a desktop window; otherwise the program is left
    // running and this returns at once.
    if (script.readInt(Section, QStringLiteral("ShowDesktopDuringExec")) == 0 || !m_desktopWindow)
        return;
    // The status dialog is hidden meanwhile, so nothing can cancel: the wait ends with the program.
    m_context.ui.destroyStatusDialog();
    // Waiting in short turns lets the message pump run between them, so the installer's windows
    // keep responding while the program is open.
    while (m_context.flag().isSet() && !started.program->waitForExit(50))
        m_context.pump.PumpMessages();
}

} // namespace installer

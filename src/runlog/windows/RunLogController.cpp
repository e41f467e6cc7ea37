// SPDX-License-Identifier: GPL-3.0-or-later
#include "runlog/windows/RunLogController.h"

#include "platform/widgets/ModalWindow.h"
#include "runlog/RunLog.h"
#include "runlog/windows/LogChoiceFrm.h"
#include "runlog/windows/LogUpdateFrm.h"
#include "state/SaveFailureReport.h"

namespace runlog {
namespace {

// The two log windows are connected here to the shared program state and to the append, editor and
// file dialog functions. Button signals arrive at the private methods, which change or read the
// log settings held in the state, have them saved and report failures. The windows hold no
// settings of their own beyond what they display, so the path is written to the update window
// again whenever it opens or the location may have changed.
const QString LogChoiceTitle = QStringLiteral("Information Written to Run Log");

} // namespace

RunLogController::RunLogController(state::AppContext& context, state::ProgramState& state, QWidget* owner)
    : QObject(owner), m_context(context), m_state(state), m_owner(owner), m_choice(new LogChoiceFrm(owner)) {
    m_choice->setFlags(m_state.logSettings().flags);
    connect(m_choice, &LogChoiceFrm::saveSettingsClicked, this, &RunLogController::saveChoice);
}

void RunLogController::saveChoice() {
    // The flags go into the state first, since saveLogSettings takes no arguments and works from
    // there. The window is hidden whether or not the save succeeds.
    m_state.logSettings().flags = m_choice->flags();
    state::ReportSaveFailure(m_context, LogChoiceTitle, m_state.saveLogSettings(), m_owner);
    m_choice->hide();
}

void RunLogController::openLogChoice() {
    platform::showModal(m_choice);
}

void RunLogController::openLogUpdate() {
    // The connections are made together with the window, once. Repeating them at each opening
    // would run saveRun several times per click and append the same run more than once.
    if (!m_update) {
        m_update = new LogUpdateFrm(m_owner);
        connect(m_update, &LogUpdateFrm::saveRunClicked, this, &RunLogController::saveRun);
        connect(m_update, &LogUpdateFrm::changeLogFileClicked, this, &RunLogController::changeLogFile);
    }
    m_update->showLogPath(LogPathForDisplay(m_state.logSettings()));
    platform::showModal(m_update);
}

// "Save Run to File": the line goes to the log, the editor opens it and the general settings
// are saved. A failed append changes nothing and keeps the window open for another file.
void RunLogController::saveRun() {
    const settings::LogSettings& log = m_state.logSettings();
    const state::ReferenceRun& run = m_state.run();
    if (const auto failure = AppendRunToLog(log, run.T0, run.D0, m_context.clock.today(), m_context.drives)) {
        m_context.ui.showMessage(AppendFailureMessage(*failure), m_update);
        return;
    }
    // The line is already in the log at this point, so an editor that fails to start is reported
    // but does not stop the steps below.
    if (const auto failure =
            OpenLogInEditor(log, m_context.drives, m_context.textEditor, platform::EditorWindow::Minimized))
        m_context.ui.showMessage(EditorFailureMessage(UpdateLogTitle, *failure), m_update);
    emit generalSettingsDue(UpdateLogTitle);
    m_update->hide();
}

// "Change Log File": a cancelled dialog keeps the location, which is shown and saved anyway.
void RunLogController::changeLogFile() {
    // The settings in the state are passed by reference, so a new choice is in force before the
    // path is shown and saved.
    ChooseLogFile(m_state.logSettings(), m_context.ui, m_update);
    m_update->showLogPath(LogPathForDisplay(m_state.logSettings()));
    state::ReportSaveFailure(m_context, UpdateLogTitle, m_state.saveLogSettings(), m_owner);
}

void RunLogController::viewLog() {
    // The log can be viewed before the update window was ever made, when m_update is still null,
    // so the message belongs to the main window.
    if (const auto failure = OpenLogInEditor(m_state.logSettings(), m_context.drives, m_context.textEditor,
                                             platform::EditorWindow::Normal))
        m_context.ui.showMessage(EditorFailureMessage(ViewLogTitle, *failure), m_owner);
}

} // namespace runlog

#include "mainwin/WindowWiring.h"

#include "mainwin/MainForm.h"
#include "platform/widgets/ModalWindow.h"
#include "runlog/windows/LogChoiceFrm.h"
#include "runlog/windows/LogUpdateFrm.h"
#include "runlog/RunLog.h"

namespace mainwin {
namespace {

const QString LogChoiceTitle = QStringLiteral("Information Written to Run Log");

// What the run log's windows work with: the main window for reports, the services, the state.
struct RunLogScope {
    MainForm& form;
    state::AppContext& context;
    state::ProgramState& state;
};

// "Save Run to File": the line goes to the log, the editor opens it and the general settings
// are saved. A failed append changes nothing and keeps the window open for another file.
void saveRun(const RunLogScope& scope, runlog::LogUpdateFrm* window) {
    state::AppContext& context = scope.context;
    const settings::LogSettings& log = scope.state.logSettings();
    const state::ReferenceRun& run = scope.state.run();
    if (const auto failure =
            runlog::AppendRunToLog(log, run.T0, run.D0, context.clock.today(), context.drives)) {
        context.ui.showMessage(runlog::AppendFailureMessage(*failure), window);
        return;
    }
    if (const auto failure = runlog::OpenLogInEditor(log, context.drives, context.textEditor,
                                                     platform::EditorWindow::Minimized))
        context.ui.showMessage(runlog::EditorFailureMessage(runlog::UpdateLogTitle, *failure), window);
    scope.form.saveGeneralSettings(runlog::UpdateLogTitle);
    window->hide();
}

// "Change Log File": a cancelled dialog keeps the location, which is shown and saved anyway.
void changeLogFile(const RunLogScope& scope, runlog::LogUpdateFrm* window) {
    runlog::ChooseLogFile(scope.state.logSettings(), scope.context.ui, window);
    window->showLogPath(runlog::LogPathForDisplay(scope.state.logSettings()));
    scope.form.reportSaveFailure(runlog::UpdateLogTitle, scope.state.saveLogSettings());
}

void viewRunLog(const RunLogScope& scope) {
    state::AppContext& context = scope.context;
    if (const auto failure = runlog::OpenLogInEditor(scope.state.logSettings(), context.drives,
                                                     context.textEditor, platform::EditorWindow::Normal))
        context.ui.showMessage(runlog::EditorFailureMessage(runlog::ViewLogTitle, *failure), &scope.form);
}

runlog::LogUpdateFrm* makeLogUpdate(const RunLogScope& scope) {
    auto* update = new runlog::LogUpdateFrm(&scope.form);
    QObject::connect(update, &runlog::LogUpdateFrm::saveRunClicked, update,
                     [scope, update] { saveRun(scope, update); });
    QObject::connect(update, &runlog::LogUpdateFrm::changeLogFileClicked, update,
                     [scope, update] { changeLogFile(scope, update); });
    return update;
}

} // namespace

void wireRunLog(MainForm& form, state::AppContext& context, state::ProgramState& state) {
    const RunLogScope scope{form, context, state};
    // The column window lives from start-up on, with its boxes set once from the log settings
    // read at start-up.
    auto* choice = new runlog::LogChoiceFrm(&form);
    choice->setFlags(state.logSettings().flags);
    QObject::connect(choice, &runlog::LogChoiceFrm::saveSettingsClicked, choice, [scope, choice] {
        scope.state.logSettings().flags = choice->flags();
        scope.form.reportSaveFailure(LogChoiceTitle, scope.state.saveLogSettings());
        choice->hide();
    });

    form.setMenuHandler(QStringLiteral("MnuLogInfo"), [choice] { platform::showModal(choice); });
    form.setMenuHandler(QStringLiteral("mnuUpdateLog"),
                        openOnFirstUse<runlog::LogUpdateFrm>(
                            [scope] { return makeLogUpdate(scope); },
                            [scope](runlog::LogUpdateFrm* update) {
                                update->showLogPath(runlog::LogPathForDisplay(scope.state.logSettings()));
                                platform::showModal(update);
                            }));
    form.setMenuHandler(QStringLiteral("MnuViewLog"), [scope] { viewRunLog(scope); });
}

} // namespace mainwin

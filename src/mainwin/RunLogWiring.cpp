#include "mainwin/WindowWiring.h"

#include "mainwin/MainForm.h"
#include "platform/ModalWindow.h"
#include "runlog/LogChoiceFrm.h"
#include "runlog/LogUpdateFrm.h"
#include "runlog/RunLog.h"

namespace mainwin {
namespace {

const QString LogChoiceTitle = QStringLiteral("Information Written to Run Log");

// "Save Run to File": the line goes to the log, the editor opens it and the general settings
// are saved. A failed append changes nothing and keeps the window open for another file.
void saveRun(MainForm& form, runlog::LogUpdateFrm* window) {
    AppContext& context = form.context();
    const settings::LogSettings& log = form.logSettings();
    if (const auto failure = runlog::AppendRunToLog(log, form.run().T0, form.run().D0, context.clock.today(),
                                                    context.drives)) {
        context.ui.showMessage(runlog::AppendFailureMessage(*failure), window);
        return;
    }
    if (const auto failure = runlog::OpenLogInEditor(log, context.drives, context.textEditor,
                                                     platform::EditorWindow::Minimized))
        context.ui.showMessage(runlog::EditorFailureMessage(runlog::UpdateLogTitle, *failure), window);
    form.saveGeneralSettings(runlog::UpdateLogTitle);
    window->hide();
}

// "Change Log File": a cancelled dialog keeps the location, which is shown and saved anyway.
void changeLogFile(MainForm& form, runlog::LogUpdateFrm* window) {
    settings::LogSettings& log = form.logSettings();
    runlog::ChooseLogFile(log, form.context().ui, window);
    window->showLogPath(runlog::LogPathForDisplay(log));
    form.reportSaveFailure(runlog::UpdateLogTitle, settings::SaveLogSettings(form.context().settings, log));
}

void viewRunLog(MainForm& form) {
    AppContext& context = form.context();
    if (const auto failure = runlog::OpenLogInEditor(form.logSettings(), context.drives, context.textEditor,
                                                     platform::EditorWindow::Normal))
        context.ui.showMessage(runlog::EditorFailureMessage(runlog::ViewLogTitle, *failure), &form);
}

} // namespace

void wireRunLog(MainForm& form) {
    // The column window lives from start-up on, with its boxes set once from the log settings
    // the main window loaded.
    auto* choice = new runlog::LogChoiceFrm(&form);
    choice->setFlags(form.logSettings().flags);
    QObject::connect(choice, &runlog::LogChoiceFrm::saveSettingsClicked, choice, [&form, choice] {
        form.logSettings().flags = choice->flags();
        form.reportSaveFailure(LogChoiceTitle,
                               settings::SaveLogSettings(form.context().settings, form.logSettings()));
        choice->hide();
    });

    auto* update = new runlog::LogUpdateFrm(&form);
    QObject::connect(update, &runlog::LogUpdateFrm::saveRunClicked, update,
                     [&form, update] { saveRun(form, update); });
    QObject::connect(update, &runlog::LogUpdateFrm::changeLogFileClicked, update,
                     [&form, update] { changeLogFile(form, update); });

    form.setMenuHandler(QStringLiteral("MnuLogInfo"), [choice] { platform::showModal(choice); });
    form.setMenuHandler(QStringLiteral("mnuUpdateLog"), [&form, update] {
        update->showLogPath(runlog::LogPathForDisplay(form.logSettings()));
        platform::showModal(update);
    });
    form.setMenuHandler(QStringLiteral("MnuViewLog"), [&form] { viewRunLog(form); });
}

} // namespace mainwin

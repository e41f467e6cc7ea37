#include "mainwin/WindowWiring.h"

#include "analysis/windows/RacePredictorFrm.h"
#include "importer/ActivityFile.h"
#include "importer/LogImport.h"
#include "mainwin/MainForm.h"
#include "pace/PaceModel.h"
#include "pace/TimeText.h"

#include <QFileInfo>
#include <QProgressDialog>

namespace mainwin {
namespace {

const QString ImportRunTitle = QStringLiteral("Import Run");

struct RunnerScope {
    MainForm& form;
    state::AppContext& context;
    state::ProgramState& state;
};

platform::Message importFailure(const QString& title, const QString& file, const QString& reason) {
    return {title, QStringLiteral("%1 gives no run:\n\r%2").arg(QFileInfo(file).fileName(), reason),
            platform::MessageIcon::Exclamation, platform::MessageButtons::Ok};
}

// "Import Run ...": the file's first run goes into the time and distance boxes, then Calculate.
void importRun(const RunnerScope& scope) {
    const QStringList files = scope.context.ui.askOpenFiles(
        {ImportRunTitle, importer::ActivityFileFilter, scope.state.logSettings().directory, false},
        &scope.form);
    if (files.isEmpty())
        return;
    const importer::ReadResult read = importer::ReadActivityFile(files.front());
    if (!read.ok()) {
        scope.context.ui.showMessage(importFailure(ImportRunTitle, files.front(), read.error), &scope.form);
        return;
    }
    const importer::Activity& run = read.activities.front();
    scope.form.enterRun(importer::TimeBoxText(run.seconds), importer::DistanceBoxText(run.kilometres));
}

// "Import Runs into Log ...": many files at once, with progress and Cancel.
void importRunsIntoLog(const RunnerScope& scope) {
    const settings::LogSettings& log = scope.state.logSettings();
    const QStringList files = scope.context.ui.askOpenFiles(
        {importer::ImportLogTitle, importer::ActivityFileFilter, log.directory, true}, &scope.form);
    if (files.isEmpty())
        return;
    QProgressDialog progress(QStringLiteral("Reading activity files ..."), QStringLiteral("Cancel"), 0,
                             int(files.size()), &scope.form);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    progress.setWindowTitle(importer::ImportLogTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    const importer::LogImportOutcome outcome = importer::ImportRunsIntoLog(
        log, scope.context.drives.toHostPath(log.fullPath()), files, [&progress](int filesRead) {
            progress.setValue(filesRead);
            return !progress.wasCanceled();
        });
    progress.reset();
    scope.context.ui.showMessage(importer::ImportSummaryMessage(outcome, log.fullPath()), &scope.form);
}

// "Race Predictor ...": every model for the distance grid's entries and the reference run.
void showPredictor(const RunnerScope& scope, analysis::RacePredictorFrm* window) {
    const state::ReferenceRun& run = scope.state.run();
    std::vector<analysis::PredictorDistance> distances;
    for (const settings::ValueEntry& entry : scope.state.distanceGridList().entries())
        distances.push_back({entry.name.toStdString(), entry.value});
    const QString runText =
        QString::fromStdString(pace::DistanceKmText(run.D0) + " in " + pace::FormatTime(run.T0));
    window->showPredictions(runText, analysis::Vdot(run.T0, run.D0),
                            analysis::PredictRaces(run.T0, run.D0, run.g, distances));
    window->exec();
}

} // namespace

void wireRunnerTools(MainForm& form, state::AppContext& context, state::ProgramState& state) {
    const RunnerScope scope{form, context, state};
    form.setMenuHandler(QStringLiteral("MnuImportRun"), [scope] { importRun(scope); });
    form.setMenuHandler(QStringLiteral("MnuImportLog"), [scope] { importRunsIntoLog(scope); });
    auto* predictor = new analysis::RacePredictorFrm(&form);
    form.setMenuHandler(QStringLiteral("MnuPredictor"),
                        [scope, predictor] { showPredictor(scope, predictor); });
}

} // namespace mainwin

/*
 * Connects seven menu items of the main window to activity imports, race predictions, totals, a
 * fatigue-factor fit and CSV exports. wireRunnerTools builds one RunnerScope and copies it into
 * the handlers, which read the program's state when they run, so changed settings, searches or
 * runs are picked up at the next use. Imports end in the main form's boxes or in the log; the
 * analyses stream log lines or runs through readLog into an accumulator and then show it. Searches
 * are addressed by their position in the state's list. Failures are shown as messages, and the
 * step that depends on the failed one is skipped.
 */
#include "mainwin/WindowWiring.h"

#include "analysis/CsvExport.h"
#include "analysis/LoggedRuns.h"
#include "analysis/windows/FatigueFrm.h"
#include "analysis/windows/RacePredictorFrm.h"
#include "analysis/windows/TotalsFrm.h"
#include "importer/ActivityFile.h"
#include "importer/LogImport.h"
#include "logformat/LineScanner.h"
#include "mainwin/MainForm.h"
#include "pace/PaceModel.h"
#include "pace/TimeText.h"
#include "platform/AtomicSave.h"
#include "platform/widgets/BesideWindow.h"
#include "platform/widgets/HelpKeyFilter.h"
#include "platform/widgets/ModalWindow.h"
#include "search/SearchEngine.h"

#include <QDir>
#include <QInputDialog>

#include <QFileInfo>
#include <QProgressDialog>

#include <algorithm>
#include <memory>

namespace mainwin {
namespace {

const QString ImportRunTitle = QStringLiteral("Import Run");
const QString TotalsTitle = QStringLiteral("Totals");
const QString FatigueTitle = QStringLiteral("Fatigue Factor");
// These titles head both the file dialogs and the messages of their flow, so a failure carries the
// name of the command that met it.
const QString ExportLogTitle = QStringLiteral("Export Log as CSV");
const QString ExportSearchTitle = QStringLiteral("Export Search Listing as CSV");
// Help topics of the flows that have no window of their own but their dialogs.
constexpr int ImportRunHelpContext = 7010;
constexpr int ImportLogHelpContext = 7020;
// Shared by both exports: their menu items, the save dialog and the search choice all lead to this
// topic.
constexpr int CsvExportHelpContext = 7060;
const QString PredictorGridText = QStringLiteral("Distances: the distance grid's entries.");
const QString PredictorStandardText =
    QStringLiteral("Distances: the standard race distances (the distance grid has no entries).");

// Copied by value into the handlers. The references must therefore outlive every connection made
// with it, while the shared pointer makes all copies see the same remembered folder.
struct RunnerScope {
    MainForm& form;
    state::AppContext& context;
    state::ProgramState& state;
    // The DOS folder both import dialogs open in: the log's until files are chosen elsewhere.
    std::shared_ptr<QString> importFolder;
};

// An empty string means that nothing has been chosen yet. The log's directory is then looked up
// afresh, so it follows a change of log until the first import.
QString importFolder(const RunnerScope& scope) {
    return scope.importFolder->isEmpty() ? scope.state.logSettings().directory : *scope.importFolder;
}

// The list must not be empty; both callers return on an empty one first. The dialog's answer holds
// host paths, so the folder is turned back into the DOS form that importFolder hands out.
void rememberImportFolder(const RunnerScope& scope, const QStringList& files) {
    *scope.importFolder = scope.context.drives.toDosPath(QFileInfo(files.front()).absolutePath());
}

// A session of another sport goes into the boxes only when the user wants it there.
bool acceptedSport(const RunnerScope& scope, const QString& file, const importer::Activity& run) {
    // Runs pass without a question.
    if (importer::IsRun(run))
        return true;
    // Any answer other than Yes counts as a refusal, and importRun then leaves the boxes as they
    // were.
    return scope.context.ui.showMessage(
               {ImportRunTitle,
                QStringLiteral(
                    "%1 holds a %2 session, not a run.\n\rPut it into the main window all the same?")
                    .arg(QFileInfo(file).fileName(), run.sport),
                platform::MessageIcon::Question, platform::MessageButtons::YesNo, 1},
               &scope.form) == platform::MessageResult::Yes;
}

// Only the file's name is shown, without its folder; the reason is the reader's own error text.
platform::Message importFailure(const QString& title, const QString& file, const QString& reason) {
    return {title, QStringLiteral("%1 gives no run:\n\r%2").arg(QFileInfo(file).fileName(), reason),
            platform::MessageIcon::Exclamation, platform::MessageButtons::Ok};
}

// "Import Run ...": the file's first run goes into the time and distance boxes, then Calculate.
void importRun(const RunnerScope& scope) {
    // Only the first file of the answer is used below.
    const QStringList files = scope.context.ui
                                  .askOpenFiles({ImportRunTitle,
                                                 importer::ActivityFileFilter,
                                                 importFolder(scope),
                                                 false,
                                                 ImportRunHelpContext,
                                                 {}},
                                                &scope.form)
                                  .files;
    // A cancelled dialog ends here, before files.front() is touched and before the remembered
    // folder changes.
    if (files.isEmpty())
        return;
    // Done before reading, so the folder is kept even when the file turns out to be unreadable.
    rememberImportFolder(scope, files);
    const importer::ReadResult read = importer::ReadActivityFile(files.front());
    if (!read.ok()) {
        scope.context.ui.showMessage(importFailure(ImportRunTitle, files.front(), read.error), &scope.form);
        return;
    }
    // A multisport file's run, else its first session.
    const auto firstRun = std::find_if(read.activities.begin(), read.activities.end(), importer::IsRun);
    // Falling back to front() relies on a successful read holding at least one activity. The
    // reference points into read, which must stay alive until the boxes are filled.
    const importer::Activity& run = firstRun != read.activities.end() ? *firstRun : read.activities.front();
    if (!acceptedSport(scope, files.front(), run))
        return;
    // enterRun calculates as well, so an imported run goes through the same checks as a typed one
    // and replaces whatever stood in the two boxes.
    scope.form.enterRun(importer::TimeBoxText(run.seconds), importer::DistanceBoxText(run.kilometres));
}

// "Import Runs into Log ...": many files at once, with progress and Cancel.
void importRunsIntoLog(const RunnerScope& scope) {
    const settings::LogSettings& log = scope.state.logSettings();
    const platform::OpenFilesAnswer chosen = scope.context.ui.askOpenFiles(
        {importer::ImportLogTitle, importer::ActivityFileFilter, importFolder(scope), true,
         ImportLogHelpContext, importer::ImportOtherSportsOption},
        &scope.form);
    // A reference into chosen, which therefore has to stay a named local for the whole import.
    const QStringList& files = chosen.files;
    if (files.isEmpty())
        return;
    rememberImportFolder(scope, files);
    // The range is the number of files, matching the count the callback receives: with 40 files, a
    // count of 10 shows a quarter.
    QProgressDialog progress(QStringLiteral("Reading activity files ..."), QStringLiteral("Cancel"), 0,
                             int(files.size()), &scope.form);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    platform::setHelpContext(&progress, ImportLogHelpContext);
    progress.setWindowTitle(importer::ImportLogTitle);
    progress.setWindowModality(Qt::WindowModal);
    // Without this Qt holds the dialog back for its default delay, and Cancel would not be on
    // offer from the start.
    progress.setMinimumDuration(0);
    const importer::LogImportOutcome outcome = importer::ImportRunsIntoLog(
        log, scope.context.drives.toHostPath(log.fullPath()), files,
        [&progress](int filesRead) {
            // For a modal progress dialog setValue also processes pending events, which is how a
            // click on Cancel gets noticed during the loop. It has to come before the wasCanceled
            // test.
            progress.setValue(filesRead);
            // False tells the import that the user has cancelled.
            return !progress.wasCanceled();
        },
        chosen.optionChecked ? importer::OtherSports::Import : importer::OtherSports::Skip);
    // Takes the dialog down even if the count never reached its maximum, so that it does not stay
    // up behind the summary.
    progress.reset();
    // Shown after a cancelled import too, since the outcome is reported whatever ended the loop.
    scope.context.ui.showMessage(importer::ImportSummaryMessage(outcome, log.fullPath()), &scope.form);
}

// Every model for the distance grid's entries (the standard race distances when it has none)
// and the reference run as the last calculation left it.
void fillPredictor(const RunnerScope& scope, analysis::RacePredictorFrm* window) {
    // Uses the stored run, not the text now in the boxes, so an edit that has not been calculated
    // yet has no effect here.
    const state::ReferenceRun& run = scope.state.run();
    std::vector<analysis::PredictorDistance> distances;
    // Taken in order of value, not in the order of the list.
    for (const settings::ValueEntry& entry : scope.state.distanceGridList().sortedByValue())
        distances.push_back({entry.name.toStdString(), entry.value});
    // Must be noted before the fallback fills the vector, because the caption below depends on
    // which source was used.
    const bool standard = distances.empty();
    if (standard)
        distances = analysis::StandardRaceDistances();
    const QString runText =
        QString::fromStdString(pace::DistanceKmText(run.D0) + " in " + pace::FormatTime(run.T0));
    window->showPredictions(runText, analysis::Vdot(run.T0, run.D0),
                            analysis::PredictRaces(run.T0, run.D0, run.g, distances),
                            standard ? PredictorStandardText : PredictorGridText);
}

// Beside the main window, not modal: it follows every new calculation while it is open.
analysis::RacePredictorFrm* makePredictor(const RunnerScope& scope) {
    // The form is the parent and deletes the window; no handler has to.
    auto* predictor = new analysis::RacePredictorFrm(&scope.form);
    // Naming predictor as the context object ends the connection when the window is destroyed, so
    // the captured pointer is not used after that.
    QObject::connect(&scope.form, &MainForm::calculationAccepted, predictor, [scope, predictor] {
        // A hidden window is skipped, as openPredictor refills it before showing it again.
        if (predictor->isVisible())
            fillPredictor(scope, predictor);
    });
    return predictor;
}

// Filling comes first: calculations made while the window was hidden did not reach it.
void openPredictor(const RunnerScope& scope, analysis::RacePredictorFrm* predictor) {
    fillPredictor(scope, predictor);
    platform::showBeside(predictor, &scope.form);
}

// The owner is the window the message belongs to, which is the fatigue window rather than the main
// form when a fit fails there.
void warn(const RunnerScope& scope, const QString& title, const QString& text, QWidget* owner) {
    scope.context.ui.showMessage(
        {title, text, platform::MessageIcon::Exclamation, platform::MessageButtons::Ok}, owner);
}

// Reads the log with read (given its host path); false with a message shown when it cannot.
bool readLog(const RunnerScope& scope, const QString& title, QWidget* owner,
             const std::function<std::optional<QString>(const QString& hostPath)>& read) {
    // Looked up on each call, so a change of log file takes effect at the next command. The DOS
    // form is kept for the message and the host form goes to the reader.
    const QString dosPath = scope.state.logSettings().fullPath();
    // A value returned by read is the reason for the failure; an empty optional means success.
    if (const std::optional<QString> failure = read(scope.context.drives.toHostPath(dosPath))) {
        warn(scope, title, QStringLiteral("The log file %1 cannot be read:\n\r%2").arg(dosPath, *failure),
             owner);
        return false;
    }
    return true;
}

// Each line of the log to onLine as it is read, none kept.
bool scanLog(const RunnerScope& scope, const QString& title, QWidget* owner,
             const logformat::LineHandler& onLine) {
    // Capturing by reference is enough because readLog calls the function before it returns.
    return readLog(scope, title, owner, [&onLine](const QString& hostPath) {
        return logformat::ScanLines(hostPath, nullptr, onLine);
    });
}

// Each run of the log to onRun as it is read, none kept.
bool scanLogRuns(const RunnerScope& scope, const QString& title, QWidget* owner,
                 const analysis::RunHandler& onRun) {
    // Runs delivered before a failure have already reached onRun, so callers must drop their
    // partial sums when this returns false.
    return readLog(scope, title, owner,
                   [&onRun](const QString& hostPath) { return analysis::ScanLoggedRuns(hostPath, onRun); });
}

// The listing of a stored search (slot index 0-based); empty with its message shown when the
// search is refused or fails.
std::optional<std::vector<std::string>> searchListing(const RunnerScope& scope, int index, QWidget* owner) {
    // A search must exist at index, and callers ensure it: fitFatigue passes the window's source
    // less one, exportSearchListing a position it has just looked up.
    const search::SearchEngine engine(scope.context.tempFiles);
    const search::SearchOutcome outcome = engine.run(
        search::StoredSearchRequest(scope.state.searches().at(index), scope.context.drives, false));
    // An empty optional means failure, already reported. A search without matches returns an empty
    // vector instead, so callers test the optional and not the size.
    if (outcome.failure) {
        scope.context.ui.showMessage(*outcome.failure, owner);
        return std::nullopt;
    }
    return outcome.results.listing;
}

// For a source named Hills with 12 runs this gives "Hills: 12 run(s)".
QString runCountText(const QString& source, std::size_t runs) {
    return QStringLiteral("%1: %2 run(s)").arg(source).arg(runs);
}

// Sums into a local object, so a log that fails halfway leaves the window's earlier totals
// untouched and the window unopened.
void showTotals(const RunnerScope& scope, analysis::TotalsFrm* window) {
    analysis::RunTotals totals;
    if (!scanLogRuns(scope, TotalsTitle, &scope.form,
                     [&totals](const analysis::LoggedRun& run) { totals.add(run); }))
        return;
    // The caption has to be built before the next line moves totals away, as it needs the run
    // count.
    const QString source = runCountText(scope.state.logSettings().fullPath(), totals.runCount());
    window->setTotals(std::move(totals), source);
    platform::showModal(window);
}

// The fit over the source chosen in the window: the whole log (0) or search k.
void fitFatigue(const RunnerScope& scope, analysis::FatigueFrm* window, int source) {
    // Starts from empty sums on every call, so switching between sources never mixes their runs.
    analysis::FatigueSums sums;
    const auto add = [&sums](const analysis::LoggedRun& run) { sums.add(run); };
    if (source == 0) {
        // On failure the window keeps the fit it showed before.
        if (!scanLogRuns(scope, FatigueTitle, window, add))
            return;
    } else {
        // Source 0 is the log, so the searches are shifted by one: source 3 is the search at index
        // 2.
        const std::optional<std::vector<std::string>> listing = searchListing(scope, source - 1, window);
        if (!listing)
            return;
        analysis::ForEachLoggedRun(*listing, add);
    }
    const QString name =
        source == 0 ? scope.state.logSettings().fullPath() : scope.state.searches().at(source - 1).name;
    window->showFit(sums.fit(), runCountText(name, std::size_t(sums.count())));
}

// The connections are made here, once per window, and not in openFatigue, where each opening would
// add another and repeat the work.
analysis::FatigueFrm* makeFatigue(const RunnerScope& scope) {
    auto* fatigue = new analysis::FatigueFrm(&scope.form);
    QObject::connect(fatigue, &analysis::FatigueFrm::sourceChosen, fatigue,
                     [scope, fatigue](int source) { fitFatigue(scope, fatigue, source); });
    QObject::connect(fatigue, &analysis::FatigueFrm::useCorrection, fatigue,
                     [scope, fatigue](const QString& text) {
                         scope.form.setCorrectionText(text);
                         // The correction is in its box by now. Before the first accepted
                         // calculation it just waits there for the user's own Calculate;
                         // afterwards the results are brought up to date at once.
                         if (scope.state.hasCalculated())
                             scope.form.calculate();
                         fatigue->hide();
                     });
    return fatigue;
}

// Keeps the order of the stored searches, so a position in this list is also the index
// searchListing expects.
QStringList searchNames(const RunnerScope& scope) {
    QStringList names;
    for (const settings::SearchDefinition& definition : scope.state.searches())
        names << definition.name;
    return names;
}

// The sources are the log and the searches as they stand at this opening.
void openFatigue(const RunnerScope& scope, analysis::FatigueFrm* fatigue) {
    const QStringList names = searchNames(scope);
    // The order given here fixes the source numbers that fitFatigue later resolves against the
    // stored searches, so the two lists must agree while the window is open.
    fatigue->setSources(names);
    // Fits the whole log first. If that fails, the window still opens after the message, and a
    // search can be chosen instead.
    fitFatigue(scope, fatigue, 0);
    platform::showModal(fatigue);
}

// Writes the CSV to a file the user chooses; a cancelled dialog writes nothing.
void saveCsv(const RunnerScope& scope, const QString& title, const QString& initialName,
             const QByteArray& csv) {
    const std::optional<platform::SaveFileAnswer> answer =
        scope.context.ui.askSaveFile({title, QStringLiteral("CSV Files (*.csv)|*.csv|All Files (*.*)|*.*"),
                                      scope.state.logSettings().directory, initialName, CsvExportHelpContext},
                                     &scope.form);
    // No answer and an empty file name are treated alike: nothing is written and no message
    // appears.
    if (!answer || answer->fileName.isEmpty())
        return;
    const QString separator =
        answer->directory.endsWith(QLatin1Char('\\')) ? QString() : QStringLiteral("\\");
    const QString dosPath = answer->directory + separator + answer->fileName;
    const QString hostPath = scope.context.drives.toHostPath(dosPath);
    std::optional<QString> failure;
    // The checks run in this order because each needs the one before: no folder can be made
    // without a host path, and no file written without its folder. Only the first failure is
    // reported.
    if (hostPath.isEmpty())
        failure = QStringLiteral("Its drive is not available.");
    else if (!QDir().mkpath(QFileInfo(hostPath).absolutePath()))
        failure = QStringLiteral("Its folder cannot be created.");
    else
        failure = platform::saveAtomically(hostPath, csv);
    if (failure)
        warn(scope, title, QStringLiteral("%1 could not be written:\n\r%2").arg(dosPath, *failure),
             &scope.form);
}

void exportLog(const RunnerScope& scope) {
    // Filled line by line during the scan, so the whole CSV is in memory before the user is asked
    // where to put it.
    analysis::LogCsv csv(scope.state.logSettings());
    // An unreadable log stops here, with no save dialog.
    if (!scanLog(scope, ExportLogTitle, &scope.form, [&csv](std::string_view line) { csv.addLine(line); }))
        return;
    // Only the last extension is replaced: MY.RUNS.LOG is offered as MY.RUNS.CSV.
    saveCsv(scope, ExportLogTitle,
            QFileInfo(scope.state.logSettings().fileName).completeBaseName() + QStringLiteral(".CSV"),
            csv.bytes());
}

void exportSearchListing(const RunnerScope& scope, const QString& name) {
    const QStringList names = searchNames(scope);
    // The dialog hands over a name, which is turned back into an index here; a name no longer in
    // the list gives -1 and exports nothing.
    const int index = int(names.indexOf(name));
    if (index < 0)
        return;
    const std::optional<std::vector<std::string>> listing = searchListing(scope, index, &scope.form);
    if (!listing)
        return;
    // The head row must cover the widest line. Fields are separated by tabs, so a line with 3 tabs
    // has 4 fields; an empty listing still gets one column.
    int columns = 1;
    for (const std::string& line : *listing)
        columns = std::max(columns, int(std::count(line.begin(), line.end(), '\t')) + 1);
    saveCsv(scope, ExportSearchTitle, QStringLiteral("SEARCH.CSV"),
            analysis::CsvOfLines(analysis::SearchColumnNames(columns), *listing));
}

// The choice of the search to export; its OK exports the chosen one.
QInputDialog* makeSearchChoice(const RunnerScope& scope) {
    auto* choice = new QInputDialog(&scope.form);
    choice->setObjectName(QStringLiteral("ExportSearchChoice"));
    platform::setHelpContext(choice, CsvExportHelpContext);
    choice->setWindowTitle(ExportSearchTitle);
    choice->setLabelText(QStringLiteral("&Search to export:"));
    // textValueSelected comes only when the dialog is accepted, so Cancel exports nothing.
    QObject::connect(choice, &QInputDialog::textValueSelected, choice,
                     [scope](const QString& name) { exportSearchListing(scope, name); });
    return choice;
}

void openSearchChoice(const RunnerScope& scope, QInputDialog* choice) {
    // Read again at each opening, so searches added or renamed since the last one appear.
    const QStringList names = searchNames(scope);
    if (names.isEmpty()) {
        warn(scope, ExportSearchTitle, QStringLiteral("There is no search yet: add one first."), &scope.form);
        return;
    }
    // Replaces the items of the previous opening. A list that is not empty also makes the dialog
    // offer a combo box in place of a text field.
    choice->setComboBoxItems(names);
    platform::showModal(choice);
}

} // namespace

void wireRunnerTools(MainForm& form, state::AppContext& context, state::ProgramState& state) {
    // The folder starts out empty, and this one string is shared by both imports: a folder chosen
    // in one is where the other opens next.
    const RunnerScope scope{form, context, state, std::make_shared<QString>()};
    // F1 on a highlighted item opens the topic of what it opens.
    const std::pair<const char*, int> itemContexts[] = {
        {"MnuImportRun", ImportRunHelpContext},
        {"MnuImportLog", ImportLogHelpContext},
        {"MnuPredictor", analysis::RacePredictorFrm::HelpContext},
        {"MnuTotals", analysis::TotalsFrm::HelpContext},
        {"MnuFatigue", analysis::FatigueFrm::HelpContext},
        {"MnuExportLog", CsvExportHelpContext},
        {"MnuExportSearch", CsvExportHelpContext},
    };
    // menuAction gives null for an unknown name and the result is used unchecked, so the form's
    // menus must already exist and contain every name in the table.
    for (const auto& [item, helpContext] : itemContexts)
        form.menuAction(QString::fromLatin1(item))->setProperty("helpContext", helpContext);
    form.setMenuHandler(QStringLiteral("MnuImportRun"), [scope] { importRun(scope); });
    form.setMenuHandler(QStringLiteral("MnuImportLog"), [scope] { importRunsIntoLog(scope); });
    // The first function makes the window, the second fills and shows it; the same split serves
    // the other windows below.
    form.setMenuHandler(QStringLiteral("MnuPredictor"), openOnFirstUse<analysis::RacePredictorFrm>(
                                                            [scope] { return makePredictor(scope); },
                                                            [scope](analysis::RacePredictorFrm* predictor) {
                                                                openPredictor(scope, predictor);
                                                            }));
    form.setMenuHandler(QStringLiteral("MnuTotals"),
                        openOnFirstUse<analysis::TotalsFrm>(
                            [&form] { return new analysis::TotalsFrm(&form); },
                            [scope](analysis::TotalsFrm* totals) { showTotals(scope, totals); }));
    form.setMenuHandler(QStringLiteral("MnuFatigue"),
                        openOnFirstUse<analysis::FatigueFrm>(
                            [scope] { return makeFatigue(scope); },
                            [scope](analysis::FatigueFrm* fatigue) { openFatigue(scope, fatigue); }));

    // Nothing to create beforehand: the save dialog is this command's only window, and it is asked
    // for on each use.
    form.setMenuHandler(QStringLiteral("MnuExportLog"), [scope] { exportLog(scope); });
    form.setMenuHandler(
        QStringLiteral("MnuExportSearch"),
        openOnFirstUse<QInputDialog>([scope] { return makeSearchChoice(scope); },
                                     [scope](QInputDialog* choice) { openSearchChoice(scope, choice); }));
}

} // namespace mainwin

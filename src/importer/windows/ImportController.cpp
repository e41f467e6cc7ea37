// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/windows/ImportController.h"

#include "importer/ActivityFile.h"
#include "importer/LogImport.h"
#include "platform/widgets/HelpKeyFilter.h"

#include <QFileInfo>
#include <QProgressDialog>

#include <algorithm>

namespace importer {
namespace {

// Runs the two imports. Each asks for files, leaves quietly when none are chosen, remembers their
// folder, and only then reads. The single import reads one file, picks one session from it, asks
// about another sport if need be, and hands the figures on by a signal. The log import passes the
// whole list to ImportRunsIntoLog and feeds a progress dialog from its callback. The remembered
// folder is the state they share, so a choice in one sets where the other opens.
const QString ImportRunTitle = QStringLiteral("Import Run");

platform::Message importFailure(const QString& title, const QString& file, const QString& reason) {
    return {title, QStringLiteral("%1 gives no run:\n\r%2").arg(QFileInfo(file).fileName(), reason),
            platform::MessageIcon::Exclamation, platform::MessageButtons::Ok};
}

} // namespace

ImportController::ImportController(state::AppContext& context, state::ProgramState& state, QWidget* owner)
    : QObject(owner), m_context(context), m_state(state), m_owner(owner) {}

// The log's directory is looked up on each call until files are chosen, so a changed log setting
// still counts up to then.
QString ImportController::folder() const {
    return m_folder.isEmpty() ? m_state.logSettings().directory : m_folder;
}

// Needs a non-empty list, because front() is taken unchecked; both callers return first when
// nothing was chosen. The path is kept in DOS form, like the log directory it stands in for.
void ImportController::rememberFolder(const QStringList& files) {
    m_folder = m_context.drives.toDosPath(QFileInfo(files.front()).absolutePath());
}

// A session of another sport goes into the boxes only when the user wants it there.
bool ImportController::acceptedSport(const QString& file, const Activity& run) {
    if (IsRun(run))
        return true;
    return m_context.ui.showMessage(
               {ImportRunTitle,
                QStringLiteral(
                    "%1 holds a %2 session, not a run.\n\rPut it into the main window all the same?")
                    .arg(QFileInfo(file).fileName(), run.sport),
                platform::MessageIcon::Question, platform::MessageButtons::YesNo, 1},
               m_owner) == platform::MessageResult::Yes;
}

// The file's first run goes into the time and distance boxes, then Calculate.
void ImportController::importRun() {
    const QStringList files =
        m_context.ui
            .askOpenFiles({ImportRunTitle, ActivityFileFilter, folder(), false, ImportRunHelpContext, {}},
                          m_owner)
            .files;
    if (files.isEmpty())
        return;
    // Done before the file is read, so the next dialog opens here even if this file turns out to
    // be unreadable.
    rememberFolder(files);
    const ReadResult read = ReadActivityFile(files.front());
    if (!read.ok()) {
        m_context.ui.showMessage(importFailure(ImportRunTitle, files.front(), read.error), m_owner);
        return;
    }
    // A multisport file's run, else its first session.
    const auto firstRun = std::find_if(read.activities.begin(), read.activities.end(), IsRun);
    // A reference into read, which must therefore live until the signal is sent. front() needs at
    // least one activity in a result that is ok().
    const Activity& run = firstRun != read.activities.end() ? *firstRun : read.activities.front();
    if (!acceptedSport(files.front(), run))
        return;
    emit runImported(TimeBoxText(run.seconds), DistanceBoxText(run.kilometres));
}

void ImportController::importRunsIntoLog() {
    const settings::LogSettings& log = m_state.logSettings();
    const platform::OpenFilesAnswer chosen = m_context.ui.askOpenFiles(
        {ImportLogTitle, ActivityFileFilter, folder(), true, ImportLogHelpContext, ImportOtherSportsOption},
        m_owner);
    const QStringList& files = chosen.files;
    if (files.isEmpty())
        return;
    rememberFolder(files);
    QProgressDialog progress(QStringLiteral("Reading activity files ..."), QStringLiteral("Cancel"), 0,
                             int(files.size()), m_owner);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    platform::setHelpContext(&progress, ImportLogHelpContext);
    progress.setWindowTitle(ImportLogTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // The import works on the log's host path, while the summary below shows the user the DOS
    // path.
    const LogImportOutcome outcome = ImportRunsIntoLog(
        log, m_context.drives.toHostPath(log.fullPath()), files,
        [&progress](int filesRead) {
            // setValue lets a modal progress dialog process its events, so a click on Cancel is
            // taken in here; asking wasCanceled afterwards sees it at once, not one file later.
            progress.setValue(filesRead);
            return !progress.wasCanceled();
        },
        chosen.optionChecked ? OtherSports::Import : OtherSports::Skip);
    // Hides the dialog before the summary appears, also when the import stopped short of the last
    // file and the bar never reached its maximum.
    progress.reset();
    m_context.ui.showMessage(ImportSummaryMessage(outcome, log.fullPath()), m_owner);
}

} // namespace importer

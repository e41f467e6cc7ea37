// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/windows/SearchWindows.h"

#include "platform/widgets/ModalWindow.h"
#include "search/SearchEngine.h"
#include "search/windows/SearchListFrm.h"
#include "search/windows/SrchAddFrm.h"
#include "search/windows/SrchLogFrm.h"
#include "search/windows/StatBoxFrm.h"
#include "state/SaveFailureReport.h"

#include <QEvent>

namespace search {
namespace {

// Opens the search windows, carries out what is asked in them on the shared search table, and runs
// searches. The open functions create or refill a window and show it modally; its signals lead
// back to private handlers that check the row, change the table, save it and mark the listing
// windows stale. Row numbers in those windows are used directly as table indexes, so every table
// change must be followed by unloadListWindows. m_editingSlot links an edit to its later save, and
// a run passes its outcome on to the plotter, the statistics box and the text editor.
const QString NoSelection = QStringLiteral("To start a search, you must click on an item in the list box");
const QString RemoveTitle = QStringLiteral("Remove Search Entry");

platform::SaveFileRequest logFileRequest(const QString& directory, const QString& fileName) {
    return {QStringLiteral("Search Log File"),
            QStringLiteral("Text Files  (*.txt)|*.txt|Log Files   (*.log)|*.log|Data Files  (*.dat)|*.dat|"
                           "All Files   (*.*)|*.*"),
            directory, fileName};
}

} // namespace

// The table and the log settings are references into the program state, which must therefore
// outlive this object, as must the context. The filter on the owner is what lets eventFilter see
// its close.
SearchWindows::SearchWindows(state::AppContext& context, state::ProgramState& state, QWidget* owner,
                             SearchResultsPlotter* plotter)
    : QObject(owner), m_context(context), m_table(state.searches()), m_runLog(state.logSettings()), m_owner(owner),
      m_plotter(plotter) {
    if (m_owner)
        m_owner->installEventFilter(this);
}

SearchWindows::~SearchWindows() {
    // The owner is being destroyed: nothing can show a message any more.
    unloadSearchLog(false);
}

// The close is observed and passed on. If the owner stays open after all, the log window is simply
// refilled at its next opening.
bool SearchWindows::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_owner && event->type() == QEvent::Close)
        unloadSearchLog();
    return QObject::eventFilter(watched, event);
}

QStringList SearchWindows::names() const {
    QStringList list;
    for (const settings::SearchDefinition& d : m_table)
        list << d.name;
    return list;
}

void SearchWindows::warn(const QString& title, const QString& text) {
    m_context.ui.showMessage({title, text, platform::MessageIcon::Exclamation, platform::MessageButtons::Ok},
                              m_owner);
}

// Makes the definition window once and returns true when it is available. The limit is tested just
// before creation; with the window already there, the check falls to saveDefinition, which passes
// the count to CheckSearchDefinition. Editing passes false, since a full table can still have its
// entries changed.
bool SearchWindows::loadAddWindow(bool checkMaximum) {
    if (m_add)
        return true;
    if (checkMaximum && m_table.size() >= settings::MaxSearches) {
        warn(QStringLiteral("Create New Search"),
             QStringLiteral(
                 "OVER MAXIMUM: The Maximum number (%1) of entries have already been defined. You must "
                 "delete entries")
                 .arg(settings::MaxSearches));
        return false;
    }
    m_add = new SrchAddFrm(m_owner);
    m_add->setLogLocation(m_runLog.directory, m_runLog.fileName, SrchAddFrm::LoadPathWidth);
    connect(m_add, &SrchAddFrm::saveClicked, this, &SearchWindows::saveDefinition);
    connect(m_add, &SrchAddFrm::changeFileClicked, this, &SearchWindows::chooseLogFile);
    return true;
}

void SearchWindows::openNewSearch() {
    if (!loadAddWindow(true))
        return;
    // Clears the slot left by an edit that was not saved; otherwise saving the new search would
    // remove that entry.
    m_editingSlot = -1;
    m_add->setWindowTitle(SrchAddFrm::NewSearchCaption);
    platform::showModal(m_add);
}

void SearchWindows::saveDefinition() {
    settings::SearchDefinition definition = m_add->definition();
    // The shortened string goes back into the window, so that what is shown there matches what is
    // checked and stored.
    definition.searchString = WithoutLeadingBlanks(definition.searchString);
    m_add->setSearchText(definition.searchString);
    const platform::BusyGuard busy(m_context.ui);
    // An edited definition takes the place of its entry: it adds nothing to the count.
    const int count = int(m_table.size()) - (m_editingSlot >= 0 ? 1 : 0);
    // Every warning is shown before giving up, and the table and m_editingSlot are still unchanged
    // then, so a corrected definition can be saved as the same edit.
    const QList<platform::Message> warnings = CheckSearchDefinition(count, definition);
    for (const platform::Message& message : warnings)
        m_context.ui.showMessage(message, m_add);
    if (!warnings.isEmpty())
        return;
    // The old entry goes before the new one is stored, or an edit would leave both in the table.
    // The slot is then reset, because its number no longer stands for the edited entry.
    if (m_editingSlot >= 0 && m_editingSlot < m_table.size())
        m_table.removeAt(m_editingSlot);
    m_editingSlot = -1;
    StoreSearchDefinition(m_table, definition);
    state::ReportSaveFailure(m_context, CreateSearchTitle, SaveSearchTable(m_context.settings, m_table), m_owner);
    unloadListWindows(true);
}

void SearchWindows::chooseLogFile() {
    const std::optional<platform::SaveFileAnswer> answer =
        m_context.ui.askSaveFile(logFileRequest(m_add->logDirectory(), m_add->logFile()), m_add);
    // A cancelled dialog keeps the location.
    if (!answer || answer->fileName.isEmpty())
        return;
    m_add->setLogLocation(answer->directory, answer->fileName, SrchAddFrm::ChosenPathWidth);
}

// Returns false and leaves the window alone when it exists and is current. A missing window is
// created and connected; a stale one just gets the names again. The connection must not be
// repeated on a refill, or one click would run the action twice. The pointer becomes null by
// itself if the window is destroyed, which leads back to creation.
template <typename W, typename Create>
bool SearchWindows::load(QPointer<W>& window, bool& stale, Create create,
                         void (SearchWindows::*action)(int)) {
    if (window && !stale)
        return false;
    if (!window) {
        window = create();
        connect(window, &SearchListFrm::actionRequested, this, action);
    } else {
        window->setNames(names());
    }
    stale = false;
    return true;
}

void SearchWindows::openEditSearch() {
    load(
        m_modify, m_modifyStale, [this] { return CreateSrchModFrm(names(), m_owner); },
        &SearchWindows::editSearch);
    platform::showModal(m_modify);
}

void SearchWindows::editSearch(int index) {
    if (index < 0 || index >= m_table.size()) {
        warn(QStringLiteral("Modify Search"), NoSelection);
        return;
    }
    // With false the call cannot refuse, so m_add is valid afterwards.
    loadAddWindow(false);
    m_add->showDefinition(m_table[index]);
    m_add->setWindowTitle(SrchAddFrm::DesignCaption);
    // Set before the window is shown, because saveDefinition reads it when Save is clicked.
    m_editingSlot = index;
    m_modify->hide();
    platform::showModal(m_add);
}

void SearchWindows::openRemoveSearch() {
    load(
        m_remove, m_removeStale, [this] { return CreateSrchSubFrm(names(), m_owner); },
        &SearchWindows::removeSearch);
    platform::showModal(m_remove);
}

void SearchWindows::removeSearch(int index) {
    if (index < 0) {
        warn(RemoveTitle, QStringLiteral("To remove an entry, you must click on an item in the list box"));
        return;
    }
    if (m_table.isEmpty() || index >= m_table.size()) {
        warn(RemoveTitle, QStringLiteral("You must add an entry before you can remove any entries"));
        return;
    }
    const platform::BusyGuard busy(m_context.ui);
    // Takes the row out of the open list directly, so that its rows go on matching the table for
    // the next removal.
    m_remove->removeItem(index);
    // The slots after it move up one; the edit window no longer points at its old entry.
    m_editingSlot = -1;
    state::ReportSaveFailure(m_context, RemoveTitle, RemoveSearchDefinition(m_context.settings, m_table, index),
                             m_owner);
    // False, because this window has just dropped the row itself and stays current; the other two
    // lists are refilled when next opened.
    unloadListWindows(false);
}

void SearchWindows::openSearchLog() {
    // The stored choices are read just when the window was created or refilled. On a plain
    // reopening, the ticks the user left in it stay as they are.
    if (load(
            m_log, m_logStale, [this] { return new SrchLogFrm(names(), m_owner); },
            &SearchWindows::beginSearch))
        m_log->setChoices(settings::LoadSearchOutputChoices(m_context.settings));
    platform::showModal(m_log);
}

void SearchWindows::beginSearch(int index) {
    if (index < 0 || index >= m_table.size()) {
        warn(QStringLiteral("Choose Search"), NoSelection);
        return;
    }
    // The run comes before the hide, since it reads the ticks from the log window and uses it as
    // the parent of a failure message. The window is hidden after a failed search as well.
    runSearch(index);
    m_log->hide();
}

void SearchWindows::runSearch(int index) {
    const settings::SearchDefinition& definition = m_table[index];
    const settings::SearchOutputChoices choices = m_log->choices();
    const bool graph = choices.graph == 1;
    const bool statistics = choices.statistics == 1;
    const bool listing = choices.file == 1;
    // Held in an optional so that the busy state can be ended early by reset(), before a message
    // or an output window appears, and not at the end of the function.
    std::optional<platform::BusyGuard> busy(std::in_place, m_context.ui);
    const SearchRequest request = StoredSearchRequest(definition, m_context.drives, listing);
    const SearchOutcome outcome = SearchEngine(m_context.tempFiles).run(request);
    busy.reset();
    // A failed search produces no output at all, whatever was ticked.
    if (outcome.failure) {
        m_context.ui.showMessage(*outcome.failure, m_log);
        return;
    }
    const SearchResults& results = outcome.results;
    // Without a plotter the graph choice has no effect, while the other outputs still follow.
    if (graph && m_plotter)
        m_plotter->plotSearchResults(results.yValues, results.timeMode(), definition.name);
    if (statistics)
        showStatistics(results.yValues, results.timeMode());
    if (listing)
        openListing(request.listingHostPath, request.listingDisplayPath);
}

void SearchWindows::showStatistics(const std::vector<double>& values, bool timeMode) {
    // One statistics box is reused, so a new search replaces the figures shown before. It is not
    // modal, and raise() brings it forward if it was already open behind another window.
    if (!m_statBox)
        m_statBox = new StatBoxFrm(m_owner);
    m_statBox->showStatistics(values, timeMode);
    m_statBox->show();
    m_statBox->raise();
}

// Two forms of the same listing path are needed: the host path names the file, and the DOS path
// appears in the command text and in the message to the user.
void SearchWindows::openListing(const QString& hostPath, const QString& dosPath) {
    if (const std::optional<QString> failure = m_context.textEditor.open(
            {hostPath, QStringLiteral("notepad.exe ") + dosPath, platform::EditorWindow::Minimized}))
        warn(SearchLogTitle,
             QStringLiteral("The text editor could not be started for\n\r%1\n\r%2").arg(dosPath, *failure));
}

void SearchWindows::unloadSearchLog(bool report) {
    // A stale window has already had its choices written back. This lets the destructor run after
    // the owner's close without saving them a second time.
    if (!m_log || m_logStale)
        return;
    const settings::SaveResult result =
        settings::SaveSearchOutputChoices(m_context.settings, m_log->choices());
    if (report)
        state::ReportSaveFailure(m_context, QStringLiteral("Choose Search"), result, m_owner);
    // Set even when saving failed, so the next opening reads the stored choices again.
    m_logStale = true;
}

// Call after a change of the table. The flags may be set for windows that were never opened:
// load() then creates them and clears the flag.
void SearchWindows::unloadListWindows(bool removeWindowToo) {
    unloadSearchLog();
    m_modifyStale = true;
    if (removeWindowToo)
        m_removeStale = true;
}

} // namespace search

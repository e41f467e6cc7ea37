// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/windows/CsvExportController.h"

#include "analysis/CsvExport.h"
#include "platform/AtomicSave.h"
#include "platform/widgets/HelpKeyFilter.h"
#include "platform/widgets/ModalWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>

#include <algorithm>

namespace analysis {
namespace {

// Builds the CSV of the log or of a search in memory and then writes it to a file the user picks.
// The log goes line by line into a LogCsv; a search is run and its whole listing converted. Both
// end in save(), reached only when the reading succeeded, so a failed read never gets as far as
// asking for a file name. For a search, the choice dialog comes first and its accepted text
// triggers exportSearch.
const QString ExportLogTitle = QStringLiteral("Export Log as CSV");
const QString ExportSearchTitle = QStringLiteral("Export Search Listing as CSV");

} // namespace

CsvExportController::CsvExportController(state::AppContext& context, state::ProgramState& state,
                                         QWidget* owner)
    : QObject(owner), m_context(context), m_sources(context, state), m_state(state), m_owner(owner) {}

void CsvExportController::save(const QString& title, const QString& initialName, const QByteArray& csv) {
    const std::optional<platform::SaveFileAnswer> answer =
        m_context.ui.askSaveFile({title, QStringLiteral("CSV Files (*.csv)|*.csv|All Files (*.*)|*.*"),
                                  m_state.logSettings().directory, initialName, HelpContext},
                                 m_owner);
    if (!answer || answer->fileName.isEmpty())
        return;
    // A drive's root already ends in a backslash ("C:\"), while "C:\LOGS" needs one before the
    // file name.
    const QString separator =
        answer->directory.endsWith(QLatin1Char('\\')) ? QString() : QStringLiteral("\\");
    const QString dosPath = answer->directory + separator + answer->fileName;
    const QString hostPath = m_context.drives.toHostPath(dosPath);
    // The steps depend on each other, so the first failure ends the chain and gives its reason to
    // the one message below. mkpath also succeeds when the folder exists.
    std::optional<QString> failure;
    if (hostPath.isEmpty())
        failure = QStringLiteral("Its drive is not available.");
    else if (!QDir().mkpath(QFileInfo(hostPath).absolutePath()))
        failure = QStringLiteral("Its folder cannot be created.");
    else
        failure = platform::saveAtomically(hostPath, csv);
    // The message names the DOS path, the form the user chose, not the host path.
    if (failure)
        m_sources.warn(title, QStringLiteral("%1 could not be written:\n\r%2").arg(dosPath, *failure),
                       m_owner);
}

void CsvExportController::exportLog() {
    LogCsv csv(m_state.logSettings());
    // scanLog has already shown its message; whatever was gathered in csv is dropped.
    if (!m_sources.scanLog(ExportLogTitle, m_owner, [&csv](std::string_view line) { csv.addLine(line); }))
        return;
    // completeBaseName cuts only the last suffix: "RUNS.OLD.TXT" is offered as "RUNS.OLD.CSV".
    save(ExportLogTitle,
         QFileInfo(m_state.logSettings().fileName).completeBaseName() + QStringLiteral(".CSV"), csv.bytes());
}

void CsvExportController::exportSearch(const QString& name) {
    // The dialog hands back a name, but listings are asked for by position; a name not in the list
    // gives -1.
    const int index = int(m_sources.searchNames().indexOf(name));
    if (index < 0)
        return;
    const std::optional<std::vector<std::string>> listing = m_sources.searchListing(index, m_owner);
    if (!listing)
        return;
    // The widest line sets the number of headings: four tabs make five columns. An empty listing
    // still gets one.
    int columns = 1;
    for (const std::string& line : *listing)
        columns = std::max(columns, int(std::count(line.begin(), line.end(), '\t')) + 1);
    save(ExportSearchTitle, QStringLiteral("SEARCH.CSV"), CsvOfLines(SearchColumnNames(columns), *listing));
}

QInputDialog* CsvExportController::searchChoice() {
    // Reusing the dialog also keeps a single connection; connecting again at each opening would
    // export several times for one OK.
    if (m_choice)
        return m_choice;
    m_choice = new QInputDialog(m_owner);
    m_choice->setObjectName(QStringLiteral("ExportSearchChoice"));
    platform::setHelpContext(m_choice, HelpContext);
    m_choice->setWindowTitle(ExportSearchTitle);
    m_choice->setLabelText(QStringLiteral("&Search to export:"));
    connect(m_choice, &QInputDialog::textValueSelected, this, &CsvExportController::exportSearch);
    return m_choice;
}

void CsvExportController::exportSearchListing() {
    QInputDialog* choice = searchChoice();
    const QStringList names = m_sources.searchNames();
    if (names.isEmpty()) {
        m_sources.warn(ExportSearchTitle, QStringLiteral("There is no search yet: add one first."), m_owner);
        return;
    }
    // Set anew at each opening, so the kept dialog shows the searches as they are now.
    choice->setComboBoxItems(names);
    platform::showModal(choice);
}

} // namespace analysis

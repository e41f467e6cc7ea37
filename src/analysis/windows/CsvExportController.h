// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Export Log as CSV ..." and "Export Search Listing as CSV ...": the log's lines, or a stored
// search's listing, written as CSV to a file the user chooses.

#include "analysis/windows/LogSources.h"

#include <QObject>

class QInputDialog;
class QWidget;

namespace analysis {

class CsvExportController : public QObject {
    Q_OBJECT
public:
    static constexpr int HelpContext = 7060;

    // owner: the main window, parent of the dialogs and of this controller.
    CsvExportController(state::AppContext& context, state::ProgramState& state, QWidget* owner);

    void exportLog();
    // Asks for the search to export; its OK exports it.
    void exportSearchListing();

private:
    QInputDialog* searchChoice();
    void exportSearch(const QString& name);
    // Writes the CSV to a file the user chooses; a cancelled dialog writes nothing.
    void save(const QString& title, const QString& initialName, const QByteArray& csv);

    state::AppContext& m_context;
    LogSources m_sources;
    state::ProgramState& m_state;
    QWidget* m_owner;
    QInputDialog* m_choice = nullptr; // made at the first opening
};

} // namespace analysis

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search windows and their lifecycle: "Create & Edit Searches" is loaded once and then only
// hidden; the windows that list searches ("Choose Search", "Choose Search to Modify", "Delete
// Search Entry") are unloaded after every change of the table, so that they are rebuilt from
// it when next opened. Unloading keeps the widgets (one may be handling the click that caused
// the change) and marks them stale; "Choose Search" writes its output choices back then and
// reads them again when it is next loaded. Running a search and showing its outputs happen
// here too.

#include "search/SearchDefinitions.h"
#include "search/SearchResultsPlotter.h"
#include "settings/LogSettings.h"
#include "state/AppContext.h"
#include "state/ProgramState.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace search {

class SearchListFrm;
class SrchAddFrm;
class SrchLogFrm;
class StatBoxFrm;

class SearchWindows : public QObject {
    Q_OBJECT
public:
    // The program's searches and the log a new definition starts from are the state's;
    // plotter receives the values of a search with "Graph" ticked, none when null. owner: the
    // parent of every window.
    SearchWindows(state::AppContext& context, state::ProgramState& state, QWidget* owner,
                  SearchResultsPlotter* plotter = nullptr);
    // Unloads the windows: "Choose Search" writes its output choices back. The owner's close
    // does this first, while failures can still be shown.
    ~SearchWindows() override;

    void openNewSearch();    // "&Add Search ..."
    void openEditSearch();   // "&Edit  Search ..."
    void openRemoveSearch(); // "&Remove Search ..."
    void openSearchLog();    // "&Search Running Log  ..."

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool loadAddWindow(bool checkMaximum);
    void saveDefinition();
    void chooseLogFile();
    void editSearch(int index);
    void removeSearch(int index);
    void beginSearch(int index);
    void runSearch(int index);
    void showStatistics(const std::vector<double>& values, bool timeMode);
    void openListing(const QString& hostPath, const QString& dosPath);
    void unloadListWindows(bool removeWindowToo);
    // Writes the output choices back; a failure is reported when asked.
    void unloadSearchLog(bool report = true);
    // Creates the window on its first opening, refills a stale one; true when it was (re)loaded.
    template <typename W, typename Create>
    bool load(QPointer<W>& window, bool& stale, Create create, void (SearchWindows::*action)(int));
    void warn(const QString& title, const QString& text);
    QStringList names() const;

    state::AppContext& m_context;
    SearchTable& m_table;
    const settings::LogSettings& m_runLog;
    QWidget* m_owner;
    SearchResultsPlotter* m_plotter;
    int m_editingSlot = -1; // the entry the definition window was filled from, -1 when adding

    QPointer<SrchAddFrm> m_add;
    QPointer<SearchListFrm> m_modify;
    QPointer<SearchListFrm> m_remove;
    QPointer<SrchLogFrm> m_log;
    QPointer<StatBoxFrm> m_statBox;
    bool m_modifyStale = false;
    bool m_removeStale = false;
    bool m_logStale = false;
};

} // namespace search

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two imports the main window's menu runs: "Import Run ..." puts a file's run into the main
// window's boxes, "Import Runs into Log ..." writes many files' runs into the log with progress
// and Cancel. Both dialogs open in the folder the last one chose from, at first the log's.

#include "state/AppContext.h"
#include "state/ProgramState.h"

#include <QObject>
#include <QString>

class QWidget;

namespace importer {

struct Activity;

class ImportController : public QObject {
    Q_OBJECT
public:
    static constexpr int ImportRunHelpContext = 7010;
    static constexpr int ImportLogHelpContext = 7020;

    // owner: the main window, parent of the dialogs and of this controller.
    ImportController(state::AppContext& context, state::ProgramState& state, QWidget* owner);

    void importRun();         // "Import Run ..."
    void importRunsIntoLog(); // "Import Runs into Log ..."

signals:
    // The run "Import Run" read, as the time and distance (kilometres) boxes take it.
    void runImported(const QString& timeText, const QString& kilometresText);

private:
    QString folder() const;
    void rememberFolder(const QStringList& files);
    bool acceptedSport(const QString& file, const Activity& run);

    state::AppContext& m_context;
    state::ProgramState& m_state;
    QWidget* m_owner;
    QString m_folder; // DOS path; empty until files are chosen
};

} // namespace importer

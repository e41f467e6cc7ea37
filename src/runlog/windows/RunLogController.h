// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run log's menu items: "Information Written to Run Log" (the columns a line holds),
// "Update Log File" (the current run appended to the log, or another log chosen) and "View
// Running Log" (the log in the text editor).

#include "state/AppContext.h"
#include "state/ProgramState.h"

#include <QObject>

class QWidget;

namespace runlog {

class LogChoiceFrm;
class LogUpdateFrm;

class RunLogController : public QObject {
    Q_OBJECT
public:
    // owner: the main window, parent of the windows and of this controller. The column
    // window is made here, its boxes set once from the log settings read at start-up.
    RunLogController(state::AppContext& context, state::ProgramState& state, QWidget* owner);

    void openLogChoice();
    void openLogUpdate();
    void viewLog();

signals:
    // The general settings are to be saved now, a failure titled reportTitle.
    void generalSettingsDue(const QString& reportTitle);

private:
    void saveChoice();
    void saveRun();
    void changeLogFile();

    state::AppContext& m_context;
    state::ProgramState& m_state;
    QWidget* m_owner;
    LogChoiceFrm* m_choice;
    LogUpdateFrm* m_update = nullptr; // made at the first opening
};

} // namespace runlog

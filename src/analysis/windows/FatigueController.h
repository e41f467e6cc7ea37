// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Fatigue Factor ...": the correction fitted to the runs of the log or of a stored search,
// offered to the main window as its pace correction.

#include "analysis/windows/LogSources.h"

#include <QObject>

class QWidget;

namespace analysis {

class FatigueFrm;

class FatigueController : public QObject {
    Q_OBJECT
public:
    // owner: the main window, parent of the window and of this controller.
    FatigueController(state::AppContext& context, state::ProgramState& state, QWidget* owner);

    // The sources are the log and the searches as they stand at this opening; the log's fit
    // is shown first.
    void open();

signals:
    // The user took the fit as the pace correction ("6.21%"); the window hides after this.
    void correctionChosen(const QString& correctionText);

private:
    FatigueFrm* window();
    // The fit over the source chosen in the window: the whole log (0) or search k.
    void fit(int source);

    LogSources m_sources;
    state::ProgramState& m_state;
    QWidget* m_owner;
    FatigueFrm* m_window = nullptr; // made at the first opening
};

} // namespace analysis

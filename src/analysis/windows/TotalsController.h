// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Totals ...": the log's runs summed per month and week, read afresh at every opening.

#include "analysis/windows/LogSources.h"

#include <QObject>

class QWidget;

namespace analysis {

class TotalsFrm;

class TotalsController : public QObject {
    Q_OBJECT
public:
    // owner: the main window, parent of the window and of this controller.
    TotalsController(state::AppContext& context, state::ProgramState& state, QWidget* owner);

    void open();

private:
    LogSources m_sources;
    state::ProgramState& m_state;
    QWidget* m_owner;
    TotalsFrm* m_window = nullptr; // made at the first opening
};

} // namespace analysis

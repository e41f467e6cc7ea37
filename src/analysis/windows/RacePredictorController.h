// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Race Predictor ...": every model for the distance grid's entries (the standard race
// distances when it has none) from the reference run. The window stands beside the main
// window, not modal, and follows every new calculation while it is open.

#include "state/ProgramState.h"

#include <QObject>

class QWidget;

namespace analysis {

class RacePredictorFrm;

class RacePredictorController : public QObject {
    Q_OBJECT
public:
    // owner: the main window, parent of the window and of this controller.
    RacePredictorController(state::ProgramState& state, QWidget* owner);

    void open();
    // A calculation was accepted: an open window shows its predictions.
    void followCalculation();

private:
    void fill();

    state::ProgramState& m_state;
    QWidget* m_owner;
    RacePredictorFrm* m_window = nullptr; // made at the first opening
};

} // namespace analysis

// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/windows/RacePredictorController.h"

#include "analysis/RacePredictor.h"
#include "analysis/windows/RacePredictorFrm.h"
#include "pace/PaceModel.h"
#include "pace/TimeText.h"
#include "platform/widgets/BesideWindow.h"

namespace analysis {
namespace {

// Gives the race predictor window its figures and decides when to renew them. Opening makes the
// window once, fills it from the state's current reference run and then shows it beside the owner;
// a new calculation refills it only while it is visible. A hidden window may hold older figures,
// which the next opening replaces before they are seen.
const QString PredictorGridText = QStringLiteral("Distances: the distance grid's entries.");
const QString PredictorStandardText =
    QStringLiteral("Distances: the standard race distances (the distance grid has no entries).");

} // namespace

RacePredictorController::RacePredictorController(state::ProgramState& state, QWidget* owner)
    : QObject(owner), m_state(state), m_owner(owner) {}

// The reference run as the last calculation left it.
void RacePredictorController::fill() {
    const state::ReferenceRun& run = m_state.run();
    std::vector<PredictorDistance> distances;
    for (const settings::ValueEntry& entry : m_state.distanceGridList().sortedByValue())
        distances.push_back({entry.name.toStdString(), entry.value});
    // Noted before the fallback fills the list, because the text handed to the window must name
    // the list that was used.
    const bool standard = distances.empty();
    if (standard)
        distances = StandardRaceDistances();
    const QString runText =
        QString::fromStdString(pace::DistanceKmText(run.D0) + " in " + pace::FormatTime(run.T0));
    m_window->showPredictions(runText, Vdot(run.T0, run.D0), PredictRaces(run.T0, run.D0, run.g, distances),
                              standard ? PredictorStandardText : PredictorGridText);
}

void RacePredictorController::open() {
    if (!m_window)
        m_window = new RacePredictorFrm(m_owner);
    fill();
    platform::showBeside(m_window, m_owner);
}

void RacePredictorController::followCalculation() {
    if (m_window && m_window->isVisible())
        fill();
}

} // namespace analysis

// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/windows/TotalsController.h"

#include "analysis/RunTotals.h"
#include "analysis/windows/TotalsFrm.h"
#include "platform/widgets/ModalWindow.h"

namespace analysis {
namespace {

// Sums the log's runs anew at each opening and shows them in a modal window that is made once and
// reused. A scan that returns false ends the opening before the window gets new sums or is shown.
const QString TotalsTitle = QStringLiteral("Totals");

} // namespace

TotalsController::TotalsController(state::AppContext& context, state::ProgramState& state, QWidget* owner)
    : QObject(owner), m_sources(context, state), m_state(state), m_owner(owner) {}

void TotalsController::open() {
    if (!m_window)
        m_window = new TotalsFrm(m_owner);
    RunTotals totals;
    if (!m_sources.scanLogRuns(TotalsTitle, m_owner, [&totals](const LoggedRun& run) { totals.add(run); }))
        return;
    // Built before the sums are moved into the window, since the count is read from them.
    const QString source = RunCountText(m_state.logSettings().fullPath(), totals.runCount());
    m_window->setTotals(std::move(totals), source);
    platform::showModal(m_window);
}

} // namespace analysis

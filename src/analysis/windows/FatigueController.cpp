// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/windows/FatigueController.h"

#include "analysis/FatigueFit.h"
#include "analysis/windows/FatigueFrm.h"
#include "platform/widgets/ModalWindow.h"

namespace analysis {
namespace {

// Connects the fatigue window to the data it shows. Opening the window and choosing another source
// both lead to fit(), which feeds the source's runs one at a time into the sums and gives the
// window either the result or the unread state. An accepted correction travels back through
// correctionChosen. Since fit() uses m_window directly, window() has to be called before it, as
// open() does.
const QString FatigueTitle = QStringLiteral("Fatigue Factor");

} // namespace

FatigueController::FatigueController(state::AppContext& context, state::ProgramState& state, QWidget* owner)
    : QObject(owner), m_sources(context, state), m_state(state), m_owner(owner) {}

FatigueFrm* FatigueController::window() {
    if (m_window)
        return m_window;
    m_window = new FatigueFrm(m_owner);
    connect(m_window, &FatigueFrm::sourceChosen, this, &FatigueController::fit);
    connect(m_window, &FatigueFrm::useCorrection, this, [this](const QString& text) {
        emit correctionChosen(text);
        m_window->hide();
    });
    return m_window;
}

void FatigueController::fit(int source) {
    // Source 0 is the log, so the searches are shifted by one: source 3 is the search at index 2.
    const QString name =
        source == 0 ? m_state.logSettings().fullPath() : m_state.searches().at(source - 1).name;
    // Fresh sums for each fit, so runs of the source chosen before do not mix in.
    FatigueSums sums;
    const auto add = [&sums](const LoggedRun& run) { sums.add(run); };
    bool read = false;
    if (source == 0) {
        read = m_sources.scanLogRuns(FatigueTitle, m_window, add);
    } else if (const auto listing = m_sources.searchListing(source - 1, m_window)) {
        ForEachLoggedRun(*listing, add);
        read = true;
    }
    // A source that cannot be read must not leave the previous source's fit on offer.
    if (!read) {
        m_window->showUnread(name);
        return;
    }
    m_window->showFit(sums.fit(), RunCountText(name, std::size_t(sums.count())));
}

void FatigueController::open() {
    window()->setSources(m_sources.searchNames());
    // Filling the combo box from code does not emit activated, so the first fit has to be asked
    // for here; it matches the box's first entry.
    fit(0);
    platform::showModal(m_window);
}

} // namespace analysis

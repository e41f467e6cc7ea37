// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/windows/GraphPlotter.h"

#include <QEvent>

namespace graph {

// Creates the graph window when something is first plotted and passes each plot on to it. The
// owner's close event and this object's destructor both lead to unload().
GraphPlotter::GraphPlotter(const state::AppContext& context, QWidget* owner)
    : QObject(owner), m_context(context), m_owner(owner) {
    if (m_owner)
        m_owner->installEventFilter(this);
}

GraphPlotter::~GraphPlotter() {
    unload();
}

bool GraphPlotter::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed and passed on, so the owner still closes normally.
    if (watched == m_owner && event->type() == QEvent::Close)
        unload();
    return QObject::eventFilter(watched, event);
}

void GraphPlotter::plotSearchResults(const std::vector<double>& yValues, bool timeMode,
                                     const QString& searchName) {
    if (!m_window)
        m_window = new GraphFrm(m_context, m_owner);
    m_window->plotSearchResults(yValues, timeMode, searchName);
}

void GraphPlotter::unload() {
    if (!m_window)
        return;
    m_window->unload();
    // Deleting clears the QPointer, so the next plot creates a new window.
    delete m_window;
}

} // namespace graph

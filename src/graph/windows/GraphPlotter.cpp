#include "graph/windows/GraphPlotter.h"

namespace graph {

GraphPlotter::GraphPlotter(GraphServices services, QWidget* owner)
    : m_services(std::move(services)), m_owner(owner) {}

GraphPlotter::~GraphPlotter() {
    unload();
}

void GraphPlotter::plotSearchResults(const std::vector<double>& yValues, bool timeMode,
                                     const QString& searchName) {
    if (!m_window)
        m_window = new GraphFrm(m_services, m_owner);
    m_window->plotSearchResults(yValues, timeMode, searchName);
}

void GraphPlotter::unload() {
    if (!m_window)
        return;
    m_window->unload();
    delete m_window;
}

} // namespace graph

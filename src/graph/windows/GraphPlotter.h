#pragma once
// What the search window plots through: loads GraphFrm on first use (which applies the stored
// settings) and again after the window's close command has unloaded it.

#include "graph/windows/GraphFrm.h"

#include <QPointer>

namespace graph {

class GraphPlotter : public search::SearchResultsPlotter {
public:
    GraphPlotter(GraphServices services, QWidget* owner);
    // The end of the program unloads a loaded window, which writes its settings.
    ~GraphPlotter() override;

    void plotSearchResults(const std::vector<double>& yValues, bool timeMode,
                           const QString& searchName) override;
    // The loaded window, or null.
    GraphFrm* window() const { return m_window; }
    void unload();

private:
    GraphServices m_services;
    QWidget* m_owner;
    QPointer<GraphFrm> m_window;
};

} // namespace graph

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the search window plots through: loads GraphFrm on first use (which applies the stored
// settings) and again after the window's close command has unloaded it. The owner's close
// unloads it too, while a failed write can still be shown.

#include "graph/windows/GraphFrm.h"

#include <QObject>
#include <QPointer>

namespace graph {

class GraphPlotter : public QObject, public search::SearchResultsPlotter {
public:
    // owner: the parent of the window and of this plotter.
    GraphPlotter(const state::AppContext& context, QWidget* owner);
    // The end of the program unloads a loaded window, which writes its settings.
    ~GraphPlotter() override;

    void plotSearchResults(const std::vector<double>& yValues, bool timeMode,
                           const QString& searchName) override;
    // The loaded window, or null.
    GraphFrm* window() const { return m_window; }
    void unload();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const state::AppContext& m_context;
    QWidget* m_owner;
    QPointer<GraphFrm> m_window;
};

} // namespace graph

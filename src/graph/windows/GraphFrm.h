// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Graph From Running Log": the chart of the last search's plot column and the menus that change
// it. Loading applies the stored "Graphics" settings; unloading (its close command, or the end of
// the program) writes them back. "Exit" only hides the window.
//
// Menu items carry their control array's name as objectName and their index in the property
// "index" (menuItem() finds them).

#include "graph/GraphCommands.h"
#include "search/SearchResultsPlotter.h"
#include "state/AppContext.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QMenu;

namespace graph {

class LabelFrm;
class RunGraph;
class YaxisFrm;

class GraphFrm : public QMainWindow, public search::SearchResultsPlotter {
    Q_OBJECT
public:
    explicit GraphFrm(const state::AppContext& context, QWidget* parent = nullptr);
    ~GraphFrm() override;

    void plotSearchResults(const std::vector<double>& yValues, bool timeMode,
                           const QString& searchName) override;
    // Writes the settings once; later calls do nothing.
    void unload();

    RunGraph& graph() { return *m_graph; }
    QAction* menuItem(const QString& arrayName, int index) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    using Handler = std::function<void(int)>;
    QAction* addItem(QMenu* menu, const QString& arrayName, int index, const QString& caption,
                     const Handler& handler);
    QMenu* addTopMenu(int index, const QString& caption);
    void buildFileMenu();
    void buildGraphMenu();
    void buildLabelsMenu();
    void buildAxesMenu();
    void buildColorsMenu();
    void buildStatsMenu();
    void buildHelpMenu();
    void addColorMenu(QMenu* parent, const QString& caption, const QString& menuName,
                      const QString& arrayName, const Handler& handler);
    // Changes the chart, then redraws it.
    void change(const std::function<void(GraphProperties&)>& edit);
    void printChart(int printStyle);
    void copyChart();
    void savePicture();
    void chooseStats(int mask);
    void toggleLabels();

    const state::AppContext& m_context;
    RunGraph* m_graph = nullptr;
    LabelFrm* m_labelFrm = nullptr;
    YaxisFrm* m_yaxisFrm = nullptr;
    LabelMemory m_labels;
    bool m_unloaded = false;
};

} // namespace graph

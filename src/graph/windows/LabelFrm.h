// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Graph Labels": edits one of the chart's three titles. The hidden PassIndex holds which one,
// as the number text of the "Labels" menu index (" 1" graph title, " 2" bottom, " 3" left).

#include "graph/GraphCommands.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace graph {

class RunGraph;

class LabelFrm : public QDialog {
    Q_OBJECT
public:
    explicit LabelFrm(RunGraph& graph, QWidget* parent = nullptr);

    // Shows the window with the current text of that title.
    void edit(TitleKind kind);

private:
    void accept() override;

    RunGraph& m_graph;
    QLineEdit* m_text = nullptr;
    QLabel* m_passIndex = nullptr;
};

} // namespace graph

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Y Axis Limits": the user's maximum, minimum and number of ticks. OK takes them only when the
// maximum is greater than the minimum; otherwise it warns and stays open.

#include <QDialog>

class QLineEdit;

namespace platform {
class UiServices;
}

namespace graph {

class RunGraph;

class YaxisFrm : public QDialog {
    Q_OBJECT
public:
    YaxisFrm(platform::UiServices& ui, RunGraph& graph, QWidget* parent = nullptr);

    // Shows the window; with user limits in force, its boxes show them first.
    void showLimits();

private:
    QLineEdit* addBox(const QString& name, const QString& caption, int top);
    void accept() override;

    platform::UiServices& m_ui;
    RunGraph& m_graph;
    QLineEdit* m_max = nullptr;
    QLineEdit* m_min = nullptr;
    QLineEdit* m_ticks = nullptr;
};

} // namespace graph

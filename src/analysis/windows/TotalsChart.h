// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bar chart of "Totals": one bar of distance per period. Its period labels stay readable at
// any count: every bar is labelled while the labels fit side by side, else the labels are
// turned upright and only every n-th bar is labelled. The bar under the pointer, or the one
// chosen with the arrow keys while the chart has the focus, is named with its period and value.
// A screen reader hears the chart's title and number of bars as its description.

#include "analysis/RunTotals.h"

#include <QtCharts/QChartView>

#include <optional>
#include <vector>

class QBarSet;

namespace analysis {

struct BarLabelLayout {
    int step = 1;        // every step-th bar carries its label
    bool turned = false; // labels upright (read from the bottom up)
};

// How to label `bars` bars over a plot `plotWidth` pixels wide, for labels at most `labelWidth`
// pixels wide and `labelHeight` high: upright and thinned only when side by side they overlap.
BarLabelLayout ChooseBarLabels(int bars, double plotWidth, double labelWidth, double labelHeight);

// What the chart says about a bar: «2024-02: 212.20 km in 13 runs».
QString BarText(const PeriodTotal& total);

class TotalsChart : public QChartView {
    Q_OBJECT
public:
    explicit TotalsChart(QWidget* parent = nullptr);

    void setTotals(const std::vector<PeriodTotal>& totals, const QString& title);

    BarLabelLayout labelLayout() const { return m_layout; }
    // The labels on the axis, in order, as shown.
    QStringList shownLabels() const;
    int barCount() const { return int(m_totals.size()); }
    // The bar the pointer or the arrow keys chose (0-based), if any.
    std::optional<int> chosenBar() const { return m_chosen; }

signals:
    // The chosen bar's text, or an empty text when none is chosen.
    void barChosen(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void relabel();
    void choose(std::optional<int> bar);

    std::vector<PeriodTotal> m_totals;
    QBarSet* m_bars = nullptr;
    BarLabelLayout m_layout;
    std::optional<int> m_chosen;
    bool m_pointerOnBar = false;
};

} // namespace analysis

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Totals": the log's runs summed per week, month or year, as a table and a bar chart of the
// distance. Shows what it is given; the sums are in analysis/RunTotals.

#include "analysis/RunTotals.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QTableWidget;

namespace analysis {

class TotalsChart;

class TotalsFrm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 7040;

    explicit TotalsFrm(QWidget* parent = nullptr);

    // The sums to show and where they come from ("C:\KALVORA\RUNLOG.TXT: 42 runs").
    void setTotals(RunTotals totals, const QString& sourceText);
    Period period() const;

private:
    void refresh();

    RunTotals m_totals;
    QLabel* m_source = nullptr;
    QComboBox* m_period = nullptr;
    QTableWidget* m_grid = nullptr;
    TotalsChart* m_chart = nullptr;
    QLabel* m_chosenBar = nullptr; // what the chart says about its chosen bar
};

} // namespace analysis

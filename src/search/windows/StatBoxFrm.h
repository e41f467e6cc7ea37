// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Statistics Box": the statistics of the last search that asked for them, as an 8 x 2 grid of
// labels and values. It keeps them until the next such search; Close hides it.

#include "search/Statistics.h"

#include <QDialog>

class QTableWidget;

namespace search {

class StatBoxFrm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 5100;
    static constexpr int GridWidthTwips = 4065;

    explicit StatBoxFrm(QWidget* parent = nullptr);

    // Fills the grid from the values (seconds in time mode).
    void showStatistics(const std::vector<double>& values, bool timeMode);

private:
    QTableWidget* m_grid = nullptr;
};

} // namespace search

// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/windows/StatBoxFrm.h"

#include "platform/widgets/HelpKeyFilter.h"
#include "platform/widgets/Twips.h"
#include "search/windows/FormControls.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>

namespace search {
namespace {

// Shows search statistics in a read-only grid of labels and values with a button that hides the
// window. The constructor fixes the grid's size, font and column widths once; showStatistics then
// fills the cells and can be called again for each new set of values.
constexpr int ClientWidth = 4440;
constexpr int ClientHeight = 2988;
constexpr int GridHeight = 2160;

} // namespace

StatBoxFrm::StatBoxFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("StatBoxFrm"));
    setWindowTitle(QStringLiteral("Statistics Box"));
    setFixedDialogTwips(this, ClientWidth, ClientHeight, true);
    platform::setHelpContext(this, HelpContext);

    // Centred by whole-number division, (4440 - 4065) / 2 = 187. The grid ends at 120 + 2160 =
    // 2280, which leaves 120 above the button.
    m_grid = platform::createChildTwips<QTableWidget>(this, QStringLiteral("StatGrid"),
                                                      (ClientWidth - GridWidthTwips) / 2, 120, GridWidthTwips,
                                                      GridHeight);
    m_grid->setAccessibleName(QStringLiteral("Statistics"));
    m_grid->setRowCount(StatRows);
    m_grid->setColumnCount(2);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setStyleSheet(QStringLiteral("QTableWidget { background-color: rgb(0, 255, 255); }"));
    // The font has to be set before the row height below, which is measured from it.
    m_grid->setFont([] {
        QFont font(QStringLiteral("System"));
        font.setPointSizeF(9.6);
        return font;
    }());
    // Every row in view: the rows take the font's height and a little air, no more.
    m_grid->verticalHeader()->setMinimumSectionSize(1);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 2);
    // With both scroll bars off and no eliding, whatever does not fit is cut off, so row height
    // and column widths must suit the grid's size.
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false); // one tab stop, which Tab leaves for Close
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setWordWrap(false);
    m_grid->setTextElideMode(Qt::ElideNone);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Column widths: 0.93 of the grid, two thirds and one third, in whole twips.
    const double c = 0.93 * GridWidthTwips;
    // c is 0.93 * 4065 = 3780.45, so the columns get 2520 and 1260 twips.
    m_grid->setColumnWidth(0, platform::twips(this, int(std::lround(2 * c / 3))));
    m_grid->setColumnWidth(1, platform::twips(this, int(std::lround(c / 3))));

    QPushButton* close = platform::createButtonTwips(
        this, QStringLiteral("Command1"), QStringLiteral("Close"), (ClientWidth - 1200) / 2, 2400, 1200, 420);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
}

void StatBoxFrm::showStatistics(const std::vector<double>& values, bool timeMode) {
    const StatCells cells =
        StatisticsCells(values, timeMode, StatLabelWidth(GridWidthTwips), StatValueWidth(GridWidthTwips));
    // setItem hands the new item to the table, which deletes the one it replaces, so refilling
    // leaks nothing.
    for (int row = 0; row < StatRows; ++row)
        for (int column = 0; column < 2; ++column)
            m_grid->setItem(row, column, new QTableWidgetItem(cells[std::size_t(row)][std::size_t(column)]));
}

} // namespace search

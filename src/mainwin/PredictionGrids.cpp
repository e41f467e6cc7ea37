// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/PredictionGrids.h"

#include "pace/PaceModel.h"
#include "pace/TimeText.h"

#include <QTableWidget>

#include <cmath>

namespace mainwin {
namespace {

QString cell(const std::string& text) {
    return QString::fromStdString(pace::CentreText(text, GridCellWidth));
}

} // namespace

QList<GridRow> DistanceGridRows(const ReferenceRun& run, const settings::ValueList& distances) {
    QList<GridRow> rows{
        {QStringLiteral("Distance"), QStringLiteral("Constant Pace"), QStringLiteral("Realistic Pace")}};
    for (const settings::ValueEntry& entry : distances.entries())
        rows.append({entry.name, cell(pace::ConstantPaceTimeText(run.T0, run.D0, entry.value)),
                     cell(pace::RealisticPaceTimeText(run.T0, run.D0, entry.value, run.g))});
    return rows;
}

QList<GridRow> TimeGridRows(const ReferenceRun& run, const settings::ValueList& times, bool isKm) {
    QList<GridRow> rows{
        {QStringLiteral("Time"), QStringLiteral("Constant Pace"), QStringLiteral("Realistic Pace")}};
    for (const settings::ValueEntry& entry : times.entries())
        rows.append({entry.name, cell(pace::ConstantPaceDistanceText(run.T0, run.D0, entry.value, isKm)),
                     cell(pace::RealisticPaceDistanceText(run.T0, run.D0, entry.value, run.g, isKm))});
    return rows;
}

void FillGrid(QTableWidget* grid, const QList<GridRow>& rows) {
    const int columnWidth = int(std::lround(0.93 * grid->width() / 3.0));
    for (int column = 0; column < 3; ++column)
        grid->setColumnWidth(column, columnWidth);
    grid->setRowCount(int(rows.size()));
    // Column by column, as the grid control was filled.
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < int(rows.size()); ++row) {
            QTableWidgetItem* item = grid->item(row, column);
            if (!item) {
                item = new QTableWidgetItem;
                item->setFlags(Qt::ItemIsEnabled);
                grid->setItem(row, column, item);
            }
            item->setText(rows[row][column]);
        }
    }
    // Row 0 stays the grid's head row, as the report reads it; the view shows it in its fixed
    // header, so that it does not scroll away with a long list.
    grid->setHorizontalHeaderLabels(QStringList(rows.front().begin(), rows.front().end()));
    grid->setRowHidden(0, true);
}

} // namespace mainwin

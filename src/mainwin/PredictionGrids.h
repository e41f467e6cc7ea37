// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the two prediction grids: header row, then one row per list entry with the
// constant-pace and realistic-pace predictions centred in 16 characters.

#include "mainwin/MainCalculation.h"
#include "settings/ValueList.h"

#include <QList>
#include <QString>

#include <array>

class QTableWidget;

namespace mainwin {

using GridRow = std::array<QString, 3>;

inline constexpr int GridCellWidth = 16;

QList<GridRow> DistanceGridRows(const ReferenceRun& run, const settings::ValueList& distances);
QList<GridRow> TimeGridRows(const ReferenceRun& run, const settings::ValueList& times, bool isKm);

// Sets three equal columns from 0.93 of the grid's width and writes the rows (row 0 is the
// header), the grid's row count following the rows.
void FillGrid(QTableWidget* grid, const QList<GridRow>& rows);

} // namespace mainwin

// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/PredictionGrids.h"

#include <QTableWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using mainwin::GridRow;
using mainwin::ReferenceRun;

// The start-up run: 26:58.38 over 10 km with 5 % correction.
ReferenceRun startupRun() {
    // T0 is in seconds (26 * 60 + 58.38 = 1618.38), D0 in kilometres, and g is a fraction rather
    // than a percentage.
    ReferenceRun run;
    run.T0 = 1618.38;
    run.D0 = 10;
    run.g = 0.05;
    return run;
}

// Keeps the order of the entries. The grid tests rely on it, since entry i is expected in grid row
// i + 1, below the header.
settings::ValueList listOf(const QList<settings::ValueEntry>& entries) {
    settings::ValueList list;
    for (const settings::ValueEntry& entry : entries)
        list.append(entry);
    return list;
}

TEST(PredictionGridsTest, DistanceRowsGiveConstantAndRealisticTimesCentredInSixteen) {
    // The reference distance comes last although it is not the longest, so the rows must follow
    // the list and not be sorted by distance.
    const QList<GridRow> rows = mainwin::DistanceGridRows(
        startupRun(), listOf({{"5 km", 5}, {"Half Marathon", 21.0975}, {"10 km", 10}}));
    // Three entries and the header make four rows. ASSERT ends the test here on another size,
    // before rows[3] is read.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], (GridRow{"Distance", "Constant Pace", "Realistic Pace"}));
    // «13:29» and «12:51», each with 5 blanks before.
    EXPECT_EQ(rows[1], (GridRow{"5 km", "     13:29", "     12:51"}));
    EXPECT_EQ(rows[2], (GridRow{"Half Marathon", "     56:54", "     59:59"}));
    // The reference distance itself gives the reference time in both models.
    EXPECT_EQ(rows[3], (GridRow{"10 km", "     26:58", "     26:58"}));
}

TEST(PredictionGridsTest, TimeRowsGiveDistancesInTheChosenUnit) {
    // Values of a time list are seconds. At constant pace an hour gives 10 * 3600 / 1618.38 =
    // 22.24 km, which is 13.82 miles.
    const settings::ValueList hour = listOf({{"Hour", 3600}});
    struct Row {
        bool isKm;
        const char* constant;
        const char* realistic;
    };
    // « 22.24 km» and « 21.11 km» (« 13.82 mi» and « 13.11 mi»), each with 3 more blanks.
    const Row rows[] = {{true, "    22.24 km", "    21.11 km"}, {false, "    13.82 mi", "    13.11 mi"}};
    for (const Row& row : rows) {
        const QList<GridRow> grid = mainwin::TimeGridRows(startupRun(), hour, row.isKm);
        ASSERT_EQ(grid.size(), 2);
        EXPECT_EQ(grid[0], (GridRow{"Time", "Constant Pace", "Realistic Pace"}));
        EXPECT_EQ(grid[1], (GridRow{"Hour", row.constant, row.realistic})) << (row.isKm ? "km" : "miles");
    }
}

TEST(PredictionGridsTest, NoCorrectionMakesTheColumnsEqualAndEmptyListsGiveTheHeader) {
    ReferenceRun run = startupRun();
    // With g = 0 the exponent 1 + log2(1 + g) is 1, so the realistic formula becomes the plain
    // proportion T0 * D / D0.
    run.g = 0;
    const QList<GridRow> distances =
        mainwin::DistanceGridRows(run, listOf({{"Marathon", 42.195}, {"1 km", 1}}));
    // Starts at 1 because the titles in row 0 differ between the two columns.
    for (int i = 1; i < distances.size(); ++i)
        EXPECT_EQ(distances[i][1], distances[i][2]) << distances[i][0].toStdString();
    const QList<GridRow> times = mainwin::TimeGridRows(run, listOf({{"2 h", 7200}}), true);
    EXPECT_EQ(times[1][1], times[1][2]);

    // An empty list is valid input and leaves the header row alone.
    EXPECT_EQ(mainwin::DistanceGridRows(startupRun(), {}).size(), 1);
    EXPECT_EQ(mainwin::TimeGridRows(startupRun(), {}, false).size(), 1);
}

TEST(PredictionGridsTest, FillGridSetsColumnsRowsAndTextsAndShrinksAgain) {
    QTableWidget grid;
    grid.setColumnCount(3);
    // The width enters the expected column width below: 0.93 * 301 / 3 = 93.31, rounded to 93
    // pixels for each of the three columns.
    grid.resize(301, 82);
    const QString longName = QStringLiteral("A name far longer than its column");
    mainwin::FillGrid(&grid, mainwin::DistanceGridRows(startupRun(), listOf({{longName, 5}, {"10 km", 10}})));
    ASSERT_EQ(grid.rowCount(), 3);
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(grid.columnWidth(column), int(std::lround(0.93 * 301 / 3))) << column;
    EXPECT_EQ(grid.item(0, 2)->text(), QStringLiteral("Realistic Pace"));
    EXPECT_EQ(grid.item(1, 0)->text(), longName); // the grid cuts it, the program does not
    EXPECT_EQ(grid.item(1, 1)->text(), QStringLiteral("     13:29"));
    EXPECT_EQ(grid.item(2, 0)->text(), QStringLiteral("10 km"));

    // Filling the same widget again must drop the old rows: the count goes from 3 to 1 and the
    // header is back in row 0.
    mainwin::FillGrid(&grid, mainwin::DistanceGridRows(startupRun(), {}));
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.item(0, 0)->text(), QStringLiteral("Distance"));
}

} // namespace

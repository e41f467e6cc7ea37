// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/GraphPropertiesStore.h"
#include "graph/GraphProperties.h"

#include "support/TempDriveRoot.h"

#include <gtest/gtest.h>

namespace {

// Checks how chart settings travel between a GraphProperties value and the [Graphics] section of
// an INI file under a temporary root. Saving goes from the chart through graphSettingsOf to the
// file; loaded() goes the other way, applying what was read to a new chart, so no state from an
// earlier chart can hide a lost key. The tests cover a full round trip, a file that does not
// exist, and single stored lines, good and damaged.
class GraphSettingsTest : public ::testing::Test {
protected:
    // Members are initialized in the order they are declared: iniPath needs root, and file needs
    // iniPath, so this order must stay.
    testsupport::TempDriveRoot root;
    QString iniPath = root.driveC() + QStringLiteral("/WINDOWS/KALVORA3.INI");
    settings::SettingsFile file{iniPath};

    graph::GraphProperties loaded() const {
        graph::GraphProperties chart;
        graph::applyGraphSettings(chart, settings::LoadGraphSettings(file));
        return chart;
    }
};

TEST_F(GraphSettingsTest, ElevenKeysRoundTripInPlainDigits) {
    graph::GraphProperties chart;
    // Each value set here differs from its default, so a key that is not saved or not read back
    // shows up as a mismatch.
    chart.background = 15;
    chart.points.front() = {12, 4};
    chart.foreground = 0;
    chart.graphType = graph::GraphType::Bars3D;
    chart.graphStyle = graph::GraphStyle::Lines;
    chart.gridStyle = graph::Grid::None;
    chart.patternedLines = 1;
    chart.symbol = 9;
    chart.thickLines = 1;
    chart.yAxisStyle = graph::YAxis::UserLimits;
    // A result that converts to false means the save succeeded.
    ASSERT_FALSE(settings::SaveGraphSettings(file, graph::graphSettingsOf(chart)));

    // The comparison is byte for byte, so it also fixes the order and spelling of the keys and the
    // CRLF line ends. Colordata and PatternData come from the style of point 1.
    EXPECT_EQ(testsupport::readAll(iniPath), QByteArray("[Graphics]\r\nBackground=15\r\nColordata=12\r\n"
                                                        "Foreground=0\r\nGraphtype=4\r\nGraphstyle=4\r\n"
                                                        "Gridstyle=0\r\nPatternData=4\r\nPatternedlines=1\r\n"
                                                        "Symboldata=9\r\nThicklines=1\r\nYAxisStyle=2\r\n"));
    const graph::GraphProperties back = loaded();
    EXPECT_EQ(graph::graphSettingsOf(back).background, 15);
    EXPECT_EQ(back.point(1).color, 12);
    EXPECT_EQ(back.point(1).pattern, 4);
    EXPECT_EQ(back.foreground, 0);
    EXPECT_EQ(back.graphType, 4);
    EXPECT_EQ(back.graphStyle, 4);
    EXPECT_EQ(back.gridStyle, 0);
    EXPECT_EQ(back.patternedLines, 1);
    EXPECT_EQ(back.symbol, 9);
    EXPECT_EQ(back.thickLines, 1);
    EXPECT_EQ(back.yAxisStyle, 2);
}

TEST_F(GraphSettingsTest, NoFileGivesTheDesignDefaults) {
    // Nothing has been written in this test's own temporary root, so each setting falls back to
    // its default.
    const graph::GraphProperties chart = loaded();
    EXPECT_EQ(chart.background, 7);
    EXPECT_EQ(chart.point(1).color, 4);
    EXPECT_EQ(chart.foreground, 1);
    EXPECT_EQ(chart.graphType, 6);
    EXPECT_EQ(chart.graphStyle, 1);
    EXPECT_EQ(chart.gridStyle, 3);
    EXPECT_EQ(chart.point(1).pattern, 3);
    EXPECT_EQ(chart.patternedLines, 0);
    EXPECT_EQ(chart.symbol, 3);
    EXPECT_EQ(chart.thickLines, 0);
    EXPECT_EQ(chart.yAxisStyle, 0);
}

struct StoredValue {
    const char* line;
    int expected;
};

// Each key's read as stored: the integer forms the program and the old reader accept, and the
// damaged ones, which take the default.
TEST_F(GraphSettingsTest, StoredValuesReadAsCodesOrDefaults) {
    // Damaged text is refused whole: "3x" does not become 3, and a number too large for an int
    // gives the default. Codes are checked against the valid ones and not just a range: Graphtype
    // 5 is refused although 4 and 6 are valid.
    const StoredValue rows[] = {
        {"Background=12", 12}, {"Background= 12", 12}, {"Background=abc", 7}, {"Background=", 7},
        {"Background=3x", 7},  {"Background=16", 7},   {"Background=-1", 7},  {"Graphtype=3", 3},
        {"Graphtype=5", 6},    {"Graphstyle=2", 2},    {"Graphstyle=3", 1},   {"Symboldata=0", 0},
        {"Symboldata=10", 3},  {"Thicklines=2", 0},    {"YAxisStyle=+1", 1},  {"YAxisStyle=99999999999", 0},
    };
    for (const StoredValue& row : rows) {
        // The section is written in lower case while saving writes [Graphics], so section names
        // must match without regard to case.
        testsupport::writeAll(iniPath, QByteArray("[graphics]\r\n") + row.line + "\r\n");
        const graph::GraphProperties chart = loaded();
        const QByteArray key = QByteArray(row.line).split('=').front();
        const settings::GraphSettings read = graph::graphSettingsOf(chart);
        // The last branch takes whatever key is left, which is YAxisStyle in this table. A row
        // with another key needs its own branch, or it would be compared with the wrong field.
        const int actual = key == "Background"   ? read.background
                           : key == "Graphtype"  ? read.graphType
                           : key == "Graphstyle" ? read.graphStyle
                           : key == "Symboldata" ? read.symbolData
                           : key == "Thicklines" ? read.thickLines
                                                 : read.yAxisStyle;
        EXPECT_EQ(actual, row.expected) << row.line;
    }
}

} // namespace

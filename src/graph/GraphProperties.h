// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state of the chart control runGraph: every property the graph window sets or reads, with
// the numeric codes the settings file stores. Plain data; RunGraph draws it, GraphCommands and
// SearchPlot change it.

#include <QString>

#include <vector>

namespace graph {

// Chart kinds ("Graphtype").
namespace GraphType {
inline constexpr int Bars = 3;
inline constexpr int Bars3D = 4;
inline constexpr int LineFamily = 6;
} // namespace GraphType

// Variants of the line family ("Graphstyle").
namespace GraphStyle {
inline constexpr int Symbols = 1;
inline constexpr int Sticks = 2;
inline constexpr int Lines = 4;
} // namespace GraphStyle

// Point patterns ("PatternData"): line patterns 0-3, hatching for bars in monochrome.
namespace Pattern {
inline constexpr int Solid = 0;
inline constexpr int Dashed = 1;
inline constexpr int Dotted = 2;
inline constexpr int DashDot = 3;
inline constexpr int Hatched = 4;
} // namespace Pattern

// Grid ("Gridstyle"): bit 1 horizontal lines, bit 2 vertical lines.
namespace Grid {
inline constexpr int None = 0;
inline constexpr int Horizontal = 1;
inline constexpr int Vertical = 2;
inline constexpr int Both = 3;
} // namespace Grid

// Y-axis scaling ("YAxisStyle").
namespace YAxis {
inline constexpr int FromZero = 0;
inline constexpr int Zoom = 1;
inline constexpr int UserLimits = 2;
} // namespace YAxis

// Overlay mask bits (the "Stats" menu index is the mask).
namespace Overlay {
inline constexpr int Mean = 1;
inline constexpr int MinMax = 2;
inline constexpr int StdDev = 4;
inline constexpr int BestFit = 8;
} // namespace Overlay

// Print style codes of the "File" menu.
namespace PrintStyle {
inline constexpr int Monochrome = 2;
inline constexpr int Color = 3;
} // namespace PrintStyle

inline constexpr int SymbolCount = 10;
inline constexpr int ColorCount = 16;

enum class DrawStyle { Color, Monochrome };

struct PointStyle {
    int color = 4;
    int pattern = 3;
};

struct GraphProperties {
    int graphType = GraphType::LineFamily;
    int graphStyle = GraphStyle::Symbols;
    int symbol = 3;
    int patternedLines = 0;
    int thickLines = 0;
    int gridStyle = Grid::Both;
    int foreground = 1;
    int background = 7;
    DrawStyle drawStyle = DrawStyle::Color;
    int printStyle = PrintStyle::Color;

    QString graphTitle = QStringLiteral("Search Results");
    QString bottomTitle = QStringLiteral("Log Entries");
    QString leftTitle = QStringLiteral("Time (minutes)");

    int overlayMask = 0;
    int yAxisStyle = YAxis::FromZero;
    double yMax = 0;
    double yMin = 0;
    int yTicks = 5;
    int labelEvery = 1; // a label at every k-th point
    int tickEvery = 1;  // a tick at every k-th point

    // Point i (1-based, as the control counts) is values[i - 1] with style points[i - 1].
    std::vector<double> values = {0.0};
    std::vector<PointStyle> points = {PointStyle{}};
    bool timeMode = true; // values are minutes; hover texts show them as times

    int pointCount() const { return int(values.size()); }
    // New points take the style of point 1; at least one point always exists.
    void setPointCount(int n);
    const PointStyle& point(int i) const { return points[std::size_t(i - 1)]; }
    void setEveryPointColor(int color);
    void setEveryPointPattern(int pattern);
    bool isLineFamily() const { return graphType == GraphType::LineFamily; }
    bool isBars() const { return graphType == GraphType::Bars || graphType == GraphType::Bars3D; }
};

} // namespace graph

// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/GraphPropertiesStore.h"

namespace graph {
namespace {

// Carries the chart's codes between its properties and the stored settings. On the way in,
// applyGraphSettings tests a code against what its property accepts and validOr picks either it or
// the default, so one bad code leaves its neighbours untouched. On the way out, graphSettingsOf
// copies the properties as they stand, without a test.
bool isColor(int v) {
    return v >= 0 && v < ColorCount;
}
bool isFlag(int v) {
    return v == 0 || v == 1;
}

// The value when the property has that code, else the property's default.
int validOr(int value, bool valid, int defaultValue) {
    return valid ? value : defaultValue;
}

} // namespace

void applyGraphSettings(GraphProperties& chart, const settings::GraphSettings& values) {
    // The fallbacks come from a freshly built settings object, not from the chart, so a rejected
    // code also replaces what the property held before.
    const settings::GraphSettings defaults;
    const int type = values.graphType;
    const int style = values.graphStyle;
    chart.background = validOr(values.background, isColor(values.background), defaults.background);
    // front() needs a non-empty vector, which setPointCount keeps by clamping to one. Other points
    // keep their old style here.
    chart.points.front().color = validOr(values.colorData, isColor(values.colorData), defaults.colorData);
    chart.foreground = validOr(values.foreground, isColor(values.foreground), defaults.foreground);
    // The kinds are 3, 4 and 6, so they are compared one by one: a range test would let 5 through.
    chart.graphType =
        validOr(type, type == GraphType::Bars || type == GraphType::Bars3D || type == GraphType::LineFamily,
                defaults.graphType);
    // The same holds for the styles 1, 2 and 4, where 3 is refused and becomes the default.
    chart.graphStyle = validOr(
        style, style == GraphStyle::Symbols || style == GraphStyle::Sticks || style == GraphStyle::Lines,
        defaults.graphStyle);
    chart.gridStyle =
        validOr(values.gridStyle, values.gridStyle >= Grid::None && values.gridStyle <= Grid::Both,
                defaults.gridStyle);
    chart.points.front().pattern = validOr(
        values.patternData, values.patternData >= Pattern::Solid && values.patternData <= Pattern::Hatched,
        defaults.patternData);
    chart.patternedLines =
        validOr(values.patternedLines, isFlag(values.patternedLines), defaults.patternedLines);
    chart.symbol = validOr(values.symbolData, values.symbolData >= 0 && values.symbolData < SymbolCount,
                           defaults.symbolData);
    chart.thickLines = validOr(values.thickLines, isFlag(values.thickLines), defaults.thickLines);
    chart.yAxisStyle = validOr(values.yAxisStyle,
                               values.yAxisStyle >= YAxis::FromZero && values.yAxisStyle <= YAxis::UserLimits,
                               defaults.yAxisStyle);
}

// Only point 1's colour and pattern are kept; styles that differ on later points are lost on
// saving.
settings::GraphSettings graphSettingsOf(const GraphProperties& chart) {
    settings::GraphSettings values;
    values.background = chart.background;
    values.colorData = chart.point(1).color;
    values.foreground = chart.foreground;
    values.graphType = chart.graphType;
    values.graphStyle = chart.graphStyle;
    values.gridStyle = chart.gridStyle;
    values.patternData = chart.point(1).pattern;
    values.patternedLines = chart.patternedLines;
    values.symbolData = chart.symbol;
    values.thickLines = chart.thickLines;
    values.yAxisStyle = chart.yAxisStyle;
    return values;
}

} // namespace graph

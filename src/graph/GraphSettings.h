#pragma once
// Section "Graphics": the eleven appearance properties of the chart, read when the graph window
// loads and written when it unloads, each as the plain digits of the property's value (no
// leading blank). A stored value that is not an integer, or not one of the property's codes,
// reads as the default: a hand-edited or damaged file never gives the chart a code it cannot draw.

#include "graph/GraphProperties.h"
#include "settings/SettingsFile.h"

namespace graph {

struct GraphSettings {
    int background = 7;
    int colorData = 4;
    int foreground = 1;
    int graphType = GraphType::LineFamily;
    int graphStyle = GraphStyle::Symbols;
    int gridStyle = Grid::Both;
    int patternData = Pattern::DashDot;
    int patternedLines = 0;
    int symbolData = 3;
    int thickLines = 0;
    int yAxisStyle = YAxis::FromZero;

    friend bool operator==(const GraphSettings&, const GraphSettings&) = default;
};

GraphSettings LoadGraphSettings(const settings::SettingsFile& file);
settings::SaveResult SaveGraphSettings(const settings::SettingsFile& file, const GraphSettings& values);

// The colour and pattern go to point 1, the current point after loading.
void applyGraphSettings(GraphProperties& chart, const GraphSettings& values);
GraphSettings graphSettingsOf(const GraphProperties& chart);

} // namespace graph

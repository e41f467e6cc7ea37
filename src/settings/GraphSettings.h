// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Graphics": the graph's appearance codes, stored under the chart's property names. A stored
// value that is not an integer reads as the default; the graph decides which codes it can draw
// (graph/GraphPropertiesStore.h).

#include "settings/SettingsFile.h"

namespace settings {

struct GraphSettings {
    int background = 7;
    int colorData = 4;
    int foreground = 1;
    int graphType = 6;
    int graphStyle = 1;
    int gridStyle = 3;
    int patternData = 3;
    int patternedLines = 0;
    int symbolData = 3;
    int thickLines = 0;
    int yAxisStyle = 0;
};
GraphSettings LoadGraphSettings(const SettingsFile& file);
SaveResult SaveGraphSettings(const SettingsFile& file, const GraphSettings& graph);

} // namespace settings

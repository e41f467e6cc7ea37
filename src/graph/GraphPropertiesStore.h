// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart's side of section "Graphics": the eleven stored codes go into the chart's properties
// when the graph window loads and come back from them when it unloads. A stored code that the
// property does not have (a hand-edited or damaged file) takes the property's default, so the
// chart is never asked to draw a code it does not know.

#include "graph/GraphProperties.h"
#include "settings/GraphSettings.h"

namespace graph {

// The colour and pattern go to point 1, the current point after loading.
void applyGraphSettings(GraphProperties& chart, const settings::GraphSettings& values);
settings::GraphSettings graphSettingsOf(const GraphProperties& chart);

} // namespace graph

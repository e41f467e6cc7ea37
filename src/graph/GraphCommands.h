// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each command of the graph window's menus does to the chart's properties. The window maps
// menu items (by their control-array index) to these and redraws; nothing here shows anything.

#include "graph/GraphProperties.h"

#include <QString>

#include <array>

namespace graph {

// "Graph" > "Symbols": symbol k of the line family.
void ChooseSymbol(GraphProperties& chart, int k);
// "Graph" > "Lines": 0-3 a thin line of pattern k, 4 "Thick Line" (thick, unpatterned).
void ChooseLine(GraphProperties& chart, int k);
// "Graph" > "Bars": 0 normal, 1 three-dimensional, 2 thin bars (sticks of the line family).
void ChooseBar(GraphProperties& chart, int k);
// "Colors" > "Monochrome Graph" / "Color Graph".
void ToggleDrawStyle(GraphProperties& chart);
// Caption of the draw-style item for the current style.
QString DrawStyleCaption(const GraphProperties& chart);

// "Stats": overlays exist only in the line family; another kind needs the user's consent to
// switch to symbols first.
bool StatsNeedSwitch(const GraphProperties& chart);
// Switches to symbols when asked to, then sets the mask.
void ApplyStats(GraphProperties& chart, int mask, bool switchToSymbols);

inline const QString StatsQuestionTitle = QStringLiteral("Running Graphs");
inline const QString StatsQuestionText =
    QStringLiteral("Statistics Features are only available in Line or Symbol Plots. Should I switch "
                   "over to a symbol plot?");

// "Labels" > "Clear Labels" / "Recall Labels": remembers the three titles while they are cleared.
class LabelMemory {
public:
    bool cleared() const { return m_cleared; }
    void toggle(GraphProperties& chart);
    QString caption() const;

private:
    bool m_cleared = false;
    std::array<QString, 3> m_titles;
};

// Which title LabelFrm edits: the "Labels" menu index 1, 2 or 3.
enum class TitleKind { Graph = 1, Bottom = 2, Left = 3 };
QString TitleText(const GraphProperties& chart, TitleKind kind);
void SetTitleText(GraphProperties& chart, TitleKind kind, const QString& text);

inline constexpr int MaxYTicks = 100;

// YaxisFrm's OK: false, changing nothing, unless the maximum is greater than the minimum. The
// texts are read with the number-reading rule; the tick count is kept to 1..MaxYTicks.
bool SetYLimits(GraphProperties& chart, const QString& maxText, const QString& minText,
                const QString& ticksText);

inline const QString YLimitsTitle = QStringLiteral("Y Axis Limits");
inline const QString YLimitsRefused = QStringLiteral("The Y axis Max must be greater than the Min");

} // namespace graph

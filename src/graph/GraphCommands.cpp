// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/GraphCommands.h"

#include "pace/TimeText.h"

#include <algorithm>

namespace graph {

// Applies menu-style choices to a GraphProperties that the caller owns: graph type and style, line
// and bar patterns, colour or monochrome, statistics overlays, titles and Y limits. The functions
// change the fields in place and draw nothing, so showing the result is up to the caller. Only
// LabelMemory keeps state of its own, the titles it has taken off the chart.
void ChooseSymbol(GraphProperties& chart, int k) {
    chart.graphType = GraphType::LineFamily;
    chart.graphStyle = GraphStyle::Symbols;
    chart.symbol = k;
}

// Choice 4 is the thick line with a fixed pattern; any other k is itself used as the pattern
// number. Thick and patterned are set as opposites, so a choice undoes the one before it.
void ChooseLine(GraphProperties& chart, int k) {
    chart.graphType = GraphType::LineFamily;
    chart.graphStyle = GraphStyle::Lines;
    const bool thick = k == 4;
    chart.patternedLines = thick ? 0 : 1;
    chart.thickLines = thick ? 1 : 0;
    chart.setEveryPointPattern(thick ? Pattern::DashDot : k);
}

// Choice 2 draws sticks, which belong to the line family, and returns before the point patterns
// are touched. Choice 0 gives flat bars and any other value 3D bars, filled to suit the current
// draw style.
void ChooseBar(GraphProperties& chart, int k) {
    if (k == 2) {
        chart.graphType = GraphType::LineFamily;
        chart.graphStyle = GraphStyle::Sticks;
        return;
    }
    chart.graphType = k == 0 ? GraphType::Bars : GraphType::Bars3D;
    chart.setEveryPointPattern(chart.drawStyle == DrawStyle::Monochrome ? Pattern::Hatched : Pattern::Solid);
}

void ToggleDrawStyle(GraphProperties& chart) {
    // Taken before the style is flipped, since the pattern below depends on the direction of the
    // change.
    const bool toMonochrome = chart.drawStyle == DrawStyle::Color;
    chart.drawStyle = toMonochrome ? DrawStyle::Monochrome : DrawStyle::Color;
    chart.setEveryPointPattern(toMonochrome ? Pattern::Hatched : Pattern::Solid);
    chart.patternedLines = 1;
}

QString DrawStyleCaption(const GraphProperties& chart) {
    // Names the style a toggle would switch to, not the current one.
    return chart.drawStyle == DrawStyle::Color ? QStringLiteral("Monochrome Graph")
                                               : QStringLiteral("Color Graph");
}

bool StatsNeedSwitch(const GraphProperties& chart) {
    return !chart.isLineFamily();
}

void ApplyStats(GraphProperties& chart, int mask, bool switchToSymbols) {
    if (switchToSymbols) {
        chart.graphType = GraphType::LineFamily;
        chart.graphStyle = GraphStyle::Symbols;
    }
    // Replaces the whole mask, so overlays left out of it are turned off.
    chart.overlayMask = mask;
}

// Calls alternate between saving and restoring. The array order of graph, bottom, left must match
// in both branches, and a restore overwrites any titles set since the clearing.
void LabelMemory::toggle(GraphProperties& chart) {
    if (m_cleared) {
        chart.graphTitle = m_titles[0];
        chart.bottomTitle = m_titles[1];
        chart.leftTitle = m_titles[2];
    } else {
        m_titles = {chart.graphTitle, chart.bottomTitle, chart.leftTitle};
        chart.graphTitle.clear();
        chart.bottomTitle.clear();
        chart.leftTitle.clear();
    }
    m_cleared = !m_cleared;
}

QString LabelMemory::caption() const {
    return m_cleared ? QStringLiteral("Recall Labels") : QStringLiteral("Clear Labels");
}

QString TitleText(const GraphProperties& chart, TitleKind kind) {
    switch (kind) {
    case TitleKind::Graph:
        return chart.graphTitle;
    case TitleKind::Bottom:
        return chart.bottomTitle;
    case TitleKind::Left:
        return chart.leftTitle;
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

void SetTitleText(GraphProperties& chart, TitleKind kind, const QString& text) {
    switch (kind) {
    case TitleKind::Graph:
        chart.graphTitle = text;
        return;
    case TitleKind::Bottom:
        chart.bottomTitle = text;
        return;
    case TitleKind::Left:
        chart.leftTitle = text;
        return;
    }
}

bool SetYLimits(GraphProperties& chart, const QString& maxText, const QString& minText,
                const QString& ticksText) {
    const double maximum = pace::ReadNumber(maxText.toStdString());
    const double minimum = pace::ReadNumber(minText.toStdString());
    // Equal limits are refused, and the negated form refuses a NaN as well. Nothing has been
    // written yet, so a refusal leaves the chart as it was.
    if (!(maximum > minimum))
        return false;
    chart.yAxisStyle = YAxis::UserLimits;
    chart.yMax = maximum;
    // The tick count never causes a refusal: "0" becomes 1, and a fraction is cut off, so "1.9"
    // also gives 1.
    chart.yMin = minimum;
    // Bounded so that a typing slip ("50000") cannot freeze the drawing with tick marks.
    chart.yTicks = int(std::clamp(pace::ReadNumber(ticksText.toStdString()), 1.0, double(MaxYTicks)));
    return true;
}

} // namespace graph

// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/windows/ChartBuilder.h"
#include "graph/GraphCommands.h"
#include "graph/OverlayLines.h"
#include "graph/OverlayValues.h"
#include "graph/SearchPlot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using graph::GraphProperties;

// Runs the chart functions directly on a GraphProperties value and reads the changed fields back.
// Plotting fills the values and spreads the style of the first point, the command functions change
// type, style, pattern and axis fields in place, and the overlay and range functions compute
// results from the values. Each test starts from a fresh chart, but several tests call one
// function after another on the same chart, so the order of those calls is part of what is
// checked.
struct SpacingRow {
    int points;
    int labelEvery;
    int tickEvery;
};

TEST(SearchPlotTest, LabelAndTickSpacingFollowThePointCount) {
    // The counts sit on both sides of each change in spacing: 14 and 15, 29 and 30, 49 and 50, 99
    // and 100. A threshold moved by one therefore fails a row.
    const SpacingRow rows[] = {{1, 1, 1},   {14, 1, 1},   {15, 5, 2},   {29, 5, 2},    {30, 10, 5},
                               {49, 10, 5}, {50, 10, 10}, {99, 10, 10}, {100, 20, 10}, {500, 20, 10}};
    for (const SpacingRow& row : rows) {
        GraphProperties chart;
        graph::PlotSearchResults(chart, std::vector<double>(std::size_t(row.points), 60.0), true,
                                 QStringLiteral("s"));
        EXPECT_EQ(chart.pointCount(), row.points);
        EXPECT_EQ(chart.labelEvery, row.labelEvery) << row.points << " points";
        EXPECT_EQ(chart.tickEvery, row.tickEvery) << row.points << " points";
    }
}

TEST(SearchPlotTest, TimesArePlottedInMinutesWithTheTimeTitle) {
    GraphProperties chart;
    chart.bottomTitle = QStringLiteral("Runs");
    // The true flag divides seconds by 60, so 1500 becomes 25 and 1620 becomes 27.
    graph::PlotSearchResults(chart, {1500, 1620}, true, QStringLiteral("Morning 10k"));
    EXPECT_EQ(chart.values, (std::vector<double>{25, 27}));
    EXPECT_EQ(chart.leftTitle, QStringLiteral("Time (minutes)"));
    EXPECT_EQ(chart.graphTitle, QStringLiteral("Morning 10k"));
    EXPECT_EQ(chart.bottomTitle, QStringLiteral("Runs")); // never changed by a plot

    // Plotting again on the same chart must replace the two old values instead of adding to them,
    // and with false the numbers stay as given.
    graph::PlotSearchResults(chart, {10.0, 21.1, 5.0}, false, QStringLiteral("Distances"));
    EXPECT_EQ(chart.values, (std::vector<double>{10.0, 21.1, 5.0}));
    EXPECT_EQ(chart.leftTitle, QStringLiteral("Distance"));
}

TEST(SearchPlotTest, EveryPointTakesTheStyleOfPointOne) {
    GraphProperties chart;
    // The style is set before plotting, while the chart still has its initial points; the plot
    // then has to copy it to the points it adds.
    chart.points.front() = {9, 1};
    graph::PlotSearchResults(chart, {1, 2, 3, 4}, false, QStringLiteral("s"));
    // Without this size check the loop below would also pass on a chart that still had only its
    // one original point.
    ASSERT_EQ(chart.points.size(), 4u);
    for (const graph::PointStyle& p : chart.points) {
        EXPECT_EQ(p.color, 9);
        EXPECT_EQ(p.pattern, 1);
    }
}

TEST(OverlayValuesTest, KnownSeries) {
    // y = 2, 4, 6, 9 at entries 1..4: mean 5.25, squared deviations 26.75 (sample variance
    // 26.75 / 3), sum dx*dy = 11.5 over sum dx^2 = 5.
    const std::optional<graph::OverlayValues> v = graph::ComputeOverlayValues({2, 4, 6, 9});
    // An empty optional must stop the test here, since the lines below dereference it.
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(v->mean, 5.25);
    EXPECT_DOUBLE_EQ(v->minimum, 2);
    EXPECT_DOUBLE_EQ(v->maximum, 9);
    EXPECT_NEAR(v->stdDev, std::sqrt(26.75 / 3), 1e-12);
    // 11.5 / 5 = 2.3, the rise per entry.
    EXPECT_NEAR(v->slope, 2.3, 1e-12);
    EXPECT_NEAR(v->intercept, -0.5, 1e-12); // 5.25 - 2.3 * 2.5

    // The mean is 2.5 and the squared deviations add up to 5, divided by n - 1 = 3. Dividing by n
    // = 4 would give a smaller deviation and fail.
    const std::optional<graph::OverlayValues> same = graph::ComputeOverlayValues({1, 2, 3, 4});
    EXPECT_NEAR(same->stdDev, std::sqrt(5.0 / 3.0), 1e-12); // as the statistics box shows it
}

TEST(OverlayValuesTest, EdgeSeries) {
    // An empty series has no mean or extremes, so the result is no value at all instead of zeros.
    EXPECT_FALSE(graph::ComputeOverlayValues({}));
    // With one value both n - 1 and the sum of dx^2 are 0, so deviation and slope need a defined
    // result in place of 0 / 0. The fit is then flat through the value itself.
    const graph::OverlayValues one = *graph::ComputeOverlayValues({42});
    EXPECT_EQ(one.stdDev, 0);
    EXPECT_EQ(one.slope, 0);
    EXPECT_EQ(one.fitAt(1), 42);
    // Large, nearly equal values: no negative variance from cancellation.
    const graph::OverlayValues close = *graph::ComputeOverlayValues({1e9 + 0.1, 1e9 + 0.1, 1e9 + 0.1});
    // A variance rounded to just below zero would make the square root NaN, which is not equal to
    // 0 and so fails here.
    EXPECT_EQ(close.stdDev, 0);
    EXPECT_NEAR(close.slope, 0, 1e-9);
}

TEST(OverlayLinesTest, MaskChoosesTheLinesAndLegendsCarryTheValues) {
    const std::vector<double> values = {2, 4, 6, 9};
    EXPECT_TRUE(graph::OverlayLinesFor(0, values, false).empty());
    // 15 sets the four low mask bits. The six lines come in a fixed order that the indexes below
    // rely on: mean, maximum, minimum, upper deviation, lower deviation, best fit.
    const std::vector<graph::OverlayLine> all = graph::OverlayLinesFor(15, values, false);
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0].legend, QStringLiteral("Mean: 5.25"));
    EXPECT_EQ(all[1].legend, QStringLiteral("Maximum: 9.00"));
    EXPECT_EQ(all[2].legend, QStringLiteral("Minimum: 2.00"));
    // The legend shows the deviation itself, 2.986 rounded to 2.99, while first holds the height
    // of the line, about 8.24 for the upper one and 2.26 for the lower.
    EXPECT_EQ(all[3].legend, QStringLiteral("Mean \u00b1 Std Dev: 2.99"));
    EXPECT_NEAR(all[3].first, 5.25 + std::sqrt(26.75 / 3), 1e-12);
    EXPECT_TRUE(all[4].legend.isEmpty()); // the lower line shares the entry above
    EXPECT_NEAR(all[4].first, 5.25 - std::sqrt(26.75 / 3), 1e-12);
    EXPECT_EQ(all[5].legend, QStringLiteral("Best Fit: 2.30 per entry"));
    // The fit is evaluated at the first and last entries, counted from 1: 2.3 * 1 - 0.5 = 1.8 and
    // 2.3 * 4 - 0.5 = 8.7.
    EXPECT_NEAR(all[5].first, 1.8, 1e-12);
    EXPECT_NEAR(all[5].last, 8.7, 1e-12);

    const std::vector<graph::OverlayLine> fit = graph::OverlayLinesFor(8, values, false);
    ASSERT_EQ(fit.size(), 1u);
    EXPECT_EQ(fit[0].kind, graph::OverlayKind::BestFit);
}

TEST(OverlayLinesTest, TimeModeShowsTimes) {
    // In time mode the fraction is a part of a minute: 0.5 becomes 30 seconds, not 50.
    EXPECT_EQ(graph::ChartValueText(25.5, true), QStringLiteral("25:30"));
    EXPECT_EQ(graph::ChartValueText(25.5, false), QStringLiteral("25.50"));
    EXPECT_EQ(graph::PointTipText(3, 27, true), QStringLiteral("Entry 3: 27:00"));
    // The whole minutes of -0.5 are 0, which carries no sign, so the minus has to be written
    // separately.
    EXPECT_TRUE(graph::ChartValueText(-0.5, true).startsWith(QLatin1Char('-')));
}

TEST(GraphCommandsTest, ThickLineThenDashedLineGivesAThinDashedLine) {
    GraphProperties chart;
    // Thick lines come with patternedLines off, although point 1 still holds a DashDot pattern;
    // flag and pattern are separate state.
    graph::ChooseLine(chart, 4);
    EXPECT_EQ(chart.thickLines, 1);
    EXPECT_EQ(chart.patternedLines, 0);
    EXPECT_EQ(chart.point(1).pattern, graph::Pattern::DashDot);
    // The second choice must clear the thick flag left by the first, or the dashed line would stay
    // thick.
    graph::ChooseLine(chart, 1);
    EXPECT_EQ(chart.graphType, graph::GraphType::LineFamily);
    EXPECT_EQ(chart.graphStyle, graph::GraphStyle::Lines);
    EXPECT_EQ(chart.thickLines, 0);
    EXPECT_EQ(chart.patternedLines, 1);
    EXPECT_EQ(chart.point(1).pattern, graph::Pattern::Dashed);
}

TEST(GraphCommandsTest, BarsAndSymbolsSetKindVariantAndPattern) {
    GraphProperties chart;
    // Three points are needed so that the checks can see a pattern reach points other than the
    // first.
    chart.setPointCount(3);
    graph::ChooseBar(chart, 1);
    EXPECT_EQ(chart.graphType, graph::GraphType::Bars3D);
    EXPECT_EQ(chart.points[2].pattern, graph::Pattern::Solid);
    graph::ToggleDrawStyle(chart);
    // The caption names the mode the next toggle leads to, so it offers colour while the chart is
    // monochrome.
    EXPECT_EQ(graph::DrawStyleCaption(chart), QStringLiteral("Color Graph"));
    EXPECT_EQ(chart.points[2].pattern, graph::Pattern::Hatched);
    // Changing the bar type keeps the monochrome hatching instead of going back to solid.
    graph::ChooseBar(chart, 0);
    EXPECT_EQ(chart.graphType, graph::GraphType::Bars);
    EXPECT_EQ(chart.points[1].pattern, graph::Pattern::Hatched);
    // Item 2 of the bar choices is drawn as sticks, which belong to the line family and not to a
    // bar type.
    graph::ChooseBar(chart, 2);
    EXPECT_EQ(chart.graphType, graph::GraphType::LineFamily);
    EXPECT_EQ(chart.graphStyle, graph::GraphStyle::Sticks);
    graph::ChooseSymbol(chart, 8);
    EXPECT_EQ(chart.graphStyle, graph::GraphStyle::Symbols);
    EXPECT_EQ(chart.symbol, 8);
    graph::ToggleDrawStyle(chart);
    EXPECT_EQ(graph::DrawStyleCaption(chart), QStringLiteral("Monochrome Graph"));
    EXPECT_EQ(chart.points[0].pattern, graph::Pattern::Solid);
    // The return to colour makes the points solid but leaves patternedLines at 1.
    EXPECT_EQ(chart.patternedLines, 1);
}

TEST(GraphCommandsTest, ClearLabelsTwiceRestoresTheTitles) {
    GraphProperties chart;
    // The outer spaces show that the title comes back exactly as it was, without trimming.
    chart.graphTitle = QStringLiteral(" Hills  ");
    chart.bottomTitle = QStringLiteral("Log Entries");
    chart.leftTitle = QString();
    // The cleared titles are kept in this object, so the same one has to serve both toggles.
    graph::LabelMemory labels;
    labels.toggle(chart);
    EXPECT_EQ(labels.caption(), QStringLiteral("Recall Labels"));
    EXPECT_TRUE(chart.graphTitle.isEmpty() && chart.bottomTitle.isEmpty() && chart.leftTitle.isEmpty());
    labels.toggle(chart);
    EXPECT_EQ(labels.caption(), QStringLiteral("Clear Labels"));
    EXPECT_EQ(chart.graphTitle, QStringLiteral(" Hills  "));
    EXPECT_EQ(chart.bottomTitle, QStringLiteral("Log Entries"));
    EXPECT_TRUE(chart.leftTitle.isEmpty());
}

TEST(GraphCommandsTest, YLimitsNeedMaximumAboveMinimum) {
    GraphProperties chart;
    // The texts are maximum, minimum and tick count, in that order. Equal limits are refused, and
    // the unchanged FromZero style below shows that a refused call does not switch the axis.
    EXPECT_FALSE(graph::SetYLimits(chart, QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("5")));
    EXPECT_FALSE(graph::SetYLimits(chart, QStringLiteral("abc"), QStringLiteral("2"), QStringLiteral("5")));
    EXPECT_EQ(chart.yAxisStyle, graph::YAxis::FromZero);
    // A leading space and a trailing unit are tolerated: " 30.5 min" is read as 30.5.
    EXPECT_TRUE(
        graph::SetYLimits(chart, QStringLiteral(" 30.5 min"), QStringLiteral("-2"), QStringLiteral("4")));
    EXPECT_EQ(chart.yAxisStyle, graph::YAxis::UserLimits);
    EXPECT_EQ(chart.yMax, 30.5);
    EXPECT_EQ(chart.yMin, -2);
    EXPECT_EQ(chart.yTicks, 4);
    // A tick count far beyond the int range is cut to MaxYTicks, and the call still succeeds.
    EXPECT_TRUE(graph::SetYLimits(chart, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1e12")));
    EXPECT_EQ(chart.yTicks, graph::MaxYTicks);
}

TEST(ChartBuilderTest, YRangeByScalingCode) {
    GraphProperties chart;
    chart.values = {25, 27};
    // The values are assigned directly and not through a plot, so the point styles have to be
    // matched to them by hand.
    chart.points.resize(2);
    graph::YRange range = graph::ComputeYRange(chart);
    EXPECT_EQ(range.minimum, 0);
    EXPECT_EQ(range.maximum, 27);
    // Zoom leaves a margin of 0.1 on each side of 25 to 27, which is 5% of the span of 2.
    chart.yAxisStyle = graph::YAxis::Zoom;
    range = graph::ComputeYRange(chart);
    EXPECT_NEAR(range.minimum, 24.9, 1e-12);
    EXPECT_NEAR(range.maximum, 27.1, 1e-12);
    chart.yAxisStyle = graph::YAxis::UserLimits;
    chart.yMin = 20;
    chart.yMax = 30;
    chart.yTicks = 5;
    range = graph::ComputeYRange(chart);
    EXPECT_EQ(range.minimum, 20);
    EXPECT_EQ(range.maximum, 30);
    // Five divisions between 20 and 30 have six ends: 20, 22, 24, 26, 28 and 30.
    EXPECT_EQ(range.tickCount, 6);
    // Equal values still get a range that shows them.
    chart.values = {5, 5};
    chart.yAxisStyle = graph::YAxis::Zoom;
    // The span is 0 here, so a margin taken only from the span would leave an axis of no height.
    range = graph::ComputeYRange(chart);
    EXPECT_LT(range.minimum, 5);
    EXPECT_GT(range.maximum, 5);
}

} // namespace

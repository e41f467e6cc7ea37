// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/Statistics.h"
#include "search/StatisticsReport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace search;

// Pins the summary functions over a vector of numbers and the two texts made from such results:
// the cells of a statistics box and the lines of a report. Inputs and expected outputs are
// literals, and the tests share no state, so they can run in any order. The numeric tests come
// first because the text tests expect the same figures, formatted.
TEST(StatisticsTest, OneTwoThreeFour) {
    const std::vector<double> v{1, 2, 3, 4};
    EXPECT_EQ(StatSum(v), 10);
    EXPECT_EQ(StatAverage(v), 2.5);
    EXPECT_EQ(StatMax(v), 4);
    EXPECT_EQ(StatMin(v), 1);
    EXPECT_EQ(StatMedian(v), 2.5);
    // The squared distances from the mean 2.5 add up to 5, and the divisor is n - 1 = 3, not n.
    EXPECT_NEAR(StatStdDev(v), std::sqrt(5.0 / 3.0), 1e-12);
}

TEST(StatisticsTest, ASingleValueAndTheMedianByValue) {
    EXPECT_EQ(StatMedian({7.5}), 7.5);
    // With one value the n - 1 divisor would be zero; the result has to be 0, not NaN.
    EXPECT_EQ(StatStdDev({7.5}), 0);
    // The middle element as given is 1; only in sorted order is it 2.
    EXPECT_EQ(StatMedian({3, 1, 2}), 2);
    // Outside the start values the extremes stay at them.
    EXPECT_EQ(StatMax({-1e9, -2e9}), -99999999);
    EXPECT_EQ(StatMin({1e9}), 99999999);
}

TEST(StatisticsTest, AVarianceRoundedBelowZeroIsZero) {
    // Three equal run times whose one-pass sums lose their last bits: (q + n m m - 2 m s) / 2
    // comes out near -3e-11, whose square root would be NaN.
    const std::vector<double> v(3, 270.3);
    double s = 0, q = 0;
    for (const double x : v) {
        s += x;
        q += x * x;
    }
    const double m = s / 3;
    // Guards the premise: if the rounding gave zero or more here, the check below would pass
    // without testing the negative case.
    ASSERT_LT(q + 3 * m * m - 2 * m * s, 0.0);
    EXPECT_EQ(StatStdDev(v), 0);
}

TEST(StatisticsTest, TheBoxCellsOfADesignedGrid) {
    EXPECT_EQ(StatLabelWidth(4065), 32);
    EXPECT_EQ(StatValueWidth(4065), 16);
    const StatCells numbers = StatisticsCells({1, 2, 3, 4}, false, 32, 16);
    EXPECT_EQ(numbers[0][0].trimmed(), QStringLiteral("Statistic"));
    // Compared untrimmed to pin the padding: (32 - 17) / 2 and (16 - 2) / 2 both give 7 leading
    // blanks, rounded down.
    EXPECT_EQ(numbers[1][0], QString(7, QLatin1Char(' ')) + QStringLiteral("Number of Entries"));
    EXPECT_EQ(numbers[1][1], QString(7, QLatin1Char(' ')) + QStringLiteral(" 4"));
    EXPECT_EQ(numbers[2][1].trimmed(), QStringLiteral("10.00"));
    EXPECT_EQ(numbers[3][1].trimmed(), QStringLiteral("2.50"));
    EXPECT_EQ(numbers[7][1].trimmed(), QStringLiteral("1.29"));

    const StatCells times = StatisticsCells({1200, 1500}, true, 32, 16);
    // 1200 + 1500 = 2700 s, shown as 45:00; half of it, 1350 s, is 22:30.
    EXPECT_EQ(times[2][1].trimmed(), QStringLiteral("45:00"));
    EXPECT_EQ(times[6][1].trimmed(), QStringLiteral("22:30"));
}

TEST(StatisticsReportTest, TheLinesOfARunWithTwoEntriesInEachGrid) {
    ReportContents c;
    // 1618.38 s over 10 km is 161.838 s per km (2:41.8), and times 1.609344 about 260.4 s per mile
    // (4:20).
    c.T0 = 1618.38;
    c.D0 = 10;
    c.dateText = QStringLiteral("Wednesday, 20 December 1995");
    // The values start with differing numbers of blanks, yet the expected columns end at
    // characters 30 and 45 in both rows.
    c.distanceRows = {
        {QStringLiteral("5 km"), QStringLiteral("     13:29"), QStringLiteral("     12:51")},
        {QStringLiteral("Exactly15chars."), QStringLiteral("    1:00:00"), QStringLiteral("  59:59")}};
    c.timeRows = {
        {QStringLiteral("1 hour"), QStringLiteral("    22.24 km"), QStringLiteral("    21.11 km")},
        {QStringLiteral("2 hours"), QStringLiteral("    44.48 km"), QStringLiteral("    40.10 km")}};
    const QString R(80, QLatin1Char('='));
    const QString rule(60, QLatin1Char('-'));
    const QStringList expected{
        QStringLiteral("                       KALVORA"),
        QString(),
        R,
        QString(),
        QStringLiteral("Time: \t26:58"),
        QStringLiteral("Dist: \t 10.00 km\t  6.21 mi"),
        QStringLiteral("Pace: \t2:41.8 /km\t4:20 /mi"),
        QStringLiteral("Date: \tWednesday, 20 December 1995"),
        QString(),
        R,
        QString(),
        QStringLiteral("Distance            Const Pace      Real Pace"),
        rule,
        QStringLiteral("5 km                     13:29          12:51"),
        QStringLiteral("Exactly15chars.        1:00:00          59:59"),
        QString(),
        R,
        QString(),
        QStringLiteral("Time                Const Pace      Real Pace"),
        rule,
        QStringLiteral("1 hour                22.24 km       21.11 km"),
        QStringLiteral("2 hours               44.48 km       40.10 km"),
        QString(),
        R,
        QString(),
    };
    // Comparing the whole list also catches a missing blank line or a rule out of place.
    EXPECT_EQ(StatisticsReportLines(c), expected);
}

} // namespace

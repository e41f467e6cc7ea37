// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/Statistics.h"

#include "pace/TimeText.h"
#include "settings/ValueList.h"

#include <cmath>

namespace search {

// Computes the figures of the statistics box from a list of values and lays them out as centred
// cell texts. Each statistic is a pure function that reads the list and changes nothing, so they
// can be called in any order; the average builds on the sum. StatisticsCells runs them and formats
// the results as times or numbers. The extremes start from a sentinel of 99999999 with either
// sign, which is what an empty list gives back, hence the demand for at least one value.
double StatSum(const std::vector<double>& values) {
    double sum = 0.0;
    for (const double v : values)
        sum += v;
    return sum;
}

double StatMax(const std::vector<double>& values) {
    double current = -99999999;
    for (const double v : values)
        if (v > current)
            current = v;
    return current;
}

double StatMin(const std::vector<double>& values) {
    double current = 99999999;
    for (const double v : values)
        if (v < current)
            current = v;
    return current;
}

// Works on a copy shifted to start at 1, because the ranks are counted from 1 and v[0] is a
// filler. The sort delivers positions in index, so a value is fetched through it. For 4, 1, 3, 2
// (n = 4) ranks 2 and 3 are averaged to 2.5; for n = 5 rank 3 is the answer.
double StatMedian(const std::vector<double>& values) {
    const int n = int(values.size());
    if (n == 0)
        return 0.0;
    std::vector<double> v(values.size() + 1);
    std::copy(values.begin(), values.end(), v.begin() + 1);
    std::vector<int> index;
    settings::SortByValue(n, v, index);
    if (n % 2 == 1)
        return v[std::size_t(index[std::size_t((n + 1) / 2)])];
    return (v[std::size_t(index[std::size_t(n / 2)])] + v[std::size_t(index[std::size_t(n / 2 + 1)])]) / 2;
}

double StatStdDev(const std::vector<double>& values) {
    const double n = double(values.size());
    if (values.size() <= 1)
        return 0.0;
    double s = 0.0;
    double q = 0.0;
    for (const double v : values) {
        s += v;
        q += v * v;
    }
    // For 1, 2, 3, 4: s = 10, q = 30, m = 2.5, so the variance is (30 + 25 - 50) / 3 = 1.667 and
    // the result about 1.291.
    const double m = s / n;
    const double variance = (q + n * m * m - 2 * m * s) / (n - 1);
    return variance > 0 ? std::sqrt(variance) : 0.0;
}

double StatAverage(const std::vector<double>& values) {
    return values.empty() ? 0.0 : StatSum(values) / double(values.size());
}

// The 2.0 keeps the division in floating point. A width of 2460 gives 19 here and 9 in
// StatValueWidth.
int StatLabelWidth(int gridWidthTwips) {
    return int(std::nearbyint(2.0 * gridWidthTwips / 246 - 1));
}

int StatValueWidth(int gridWidthTwips) {
    return int(std::nearbyint(double(gridWidthTwips) / 246 - 1));
}

StatCells StatisticsCells(const std::vector<double>& values, bool timeMode, int labelWidth, int valueWidth) {
    auto centre = [](const std::string& text, int width) {
        return QString::fromStdString(pace::CentreText(text, width));
    };
    auto value = [&](double v) {
        return centre(timeMode ? pace::FormatTime(v) : pace::FormatNumber(v), valueWidth);
    };
    // The order here is tied to the fixed row numbers below: a label that moves must take its
    // value line along.
    const char* const labels[StatRows] = {"Statistic", "Number of Entries", "Sum",    "Average",
                                          "Maximum",   "Minimum",           "Median", "Std Dev"};
    StatCells cells;
    for (int row = 0; row < StatRows; ++row)
        cells[std::size_t(row)][0] = centre(labels[row], labelWidth);
    cells[0][1] = centre("Value", valueWidth);
    // The count stays a plain number in time mode too, so it bypasses the value helper.
    cells[1][1] = centre(pace::NumberText(double(values.size())), valueWidth);
    cells[2][1] = value(StatSum(values));
    cells[3][1] = value(StatAverage(values));
    cells[4][1] = value(StatMax(values));
    cells[5][1] = value(StatMin(values));
    cells[6][1] = value(StatMedian(values));
    cells[7][1] = value(StatStdDev(values));
    return cells;
}

} // namespace search

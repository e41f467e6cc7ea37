// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statistics of a search's values (values[0..n-1], n >= 1) and the cell texts of the
// statistics box.

#include <QString>

#include <array>
#include <vector>

namespace search {

double StatSum(const std::vector<double>& values);
double StatMax(const std::vector<double>& values);
double StatMin(const std::vector<double>& values);
double StatMedian(const std::vector<double>& values);
// Sample standard deviation from the sums in one pass; a variance that rounding takes just
// below zero (values all nearly equal) counts as 0.
double StatStdDev(const std::vector<double>& values);
double StatAverage(const std::vector<double>& values);

inline constexpr int StatRows = 8;
using StatCells = std::array<std::array<QString, 2>, StatRows>;

// Labels centred in labelWidth characters, values (time texts in time mode, numbers
// otherwise) centred in valueWidth.
StatCells StatisticsCells(const std::vector<double>& values, bool timeMode, int labelWidth, int valueWidth);

// The label and value widths for a grid of gridWidth twips: 2W/246 - 1 and W/246 - 1, halves
// to the even neighbour.
int StatLabelWidth(int gridWidthTwips);
int StatValueWidth(int gridWidthTwips);

} // namespace search

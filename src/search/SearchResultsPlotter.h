// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Receives the plot-column values of a finished search, in listing order, when "Graph" is ticked.

#include <QString>

#include <vector>

namespace search {

class SearchResultsPlotter {
public:
    virtual ~SearchResultsPlotter() = default;
    // yValues: the plot-column value of every listed line, seconds when timeMode is set.
    virtual void plotSearchResults(const std::vector<double>& yValues, bool timeMode,
                                   const QString& searchName) = 0;
};

} // namespace search

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a scan of the log looks for: the lines it accepts and, so that lines which cannot match
// cost nothing but a byte search, literals of which every accepted line holds at least one.

#include <cstddef>
#include <string_view>

namespace logformat {

class LineFilter {
public:
    virtual ~LineFilter() = default;
    virtual bool matchesLine(std::string_view line) const = 0;
    // How many literals there are; none: every line is tested.
    virtual std::size_t literalCount() const = 0;
    // Offset of literal k's earliest occurrence in text at or after from, npos when none.
    virtual std::size_t findLiteral(std::size_t k, std::string_view text, std::size_t from) const = 0;
};

} // namespace logformat

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a search looks for in one field of a log line. The search string is taken apart once:
// "&&" joins two parts that must both occur, "||" two parts of which one must occur (an "||"
// overrides an "&&", and each splits at its earliest occurrence, so "a&&b||c" is an OR of
// "a&&b" and "c"). Parts are not trimmed. An empty part occurs in every field.

#include "logformat/FieldSplitter.h"
#include "logformat/LineFilter.h"
#include "search/LiteralFinder.h"
#include "search/PartMatcher.h"

#include <string>
#include <string_view>
#include <vector>

namespace search {

enum class MatchMode { Simple, And, Or };

struct SearchPattern {
    MatchMode mode = MatchMode::Simple;
    std::string left; // the whole pattern in Simple mode
    std::string right;

    static SearchPattern parse(std::string_view searchString);
};

class LineMatcher : public logformat::LineFilter {
public:
    // field: which field of a line is looked at (0 = the whole line).
    LineMatcher(const SearchPattern& pattern, CaseRule rule, int field);

    bool matchesField(std::string_view field) const;
    bool matchesLine(std::string_view line) const override;

    // True when no literal can be named that a matching line must hold (an empty part in
    // Simple or Or mode, say, which every line matches): then every line is tested.
    bool testsEveryLine() const { return m_prefilters.empty(); }
    // Literals of which a matching line holds at least one; looking for them over a whole
    // buffer finds every line that can match.
    const std::vector<LiteralFinder>& prefilters() const { return m_prefilters; }
    std::size_t literalCount() const override { return m_prefilters.size(); }
    std::size_t findLiteral(std::size_t k, std::string_view text, std::size_t from) const override {
        return m_prefilters[k].find(text, from);
    }

private:
    MatchMode m_mode;
    PartMatcher m_left;
    PartMatcher m_right;
    int m_field;
    std::vector<LiteralFinder> m_prefilters;
};

} // namespace search

// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/LineMatcher.h"

namespace search {

// A search string is split into one or two parts, and a line's chosen field is tested against
// them. The constructor also collects literals from the parts, so that a caller can search a whole
// buffer for these and test only the lines where one turns up. That shortcut must never lose a
// line: where no literal is certain to be present, the list stays empty and each line has to be
// tested.
SearchPattern SearchPattern::parse(std::string_view searchString) {
    SearchPattern pattern;
    pattern.left = std::string(searchString);
    auto splitAt = [&](std::string_view op, MatchMode mode) {
        // Each call searches the whole original string, not the parts already cut, so the second
        // overwrites the first: "a||b&&c" is first cut into "a||b" and "c", then ends as "a" or
        // "b&&c".
        const std::size_t at = searchString.find(op);
        if (at == std::string_view::npos)
            return;
        pattern.mode = mode;
        pattern.left = std::string(searchString.substr(0, at));
        pattern.right = std::string(searchString.substr(at + op.size()));
    };
    splitAt("&&", MatchMode::And);
    splitAt("||", MatchMode::Or);
    return pattern;
}

LineMatcher::LineMatcher(const SearchPattern& pattern, CaseRule rule, int field)
    : m_mode(pattern.mode), m_left(pattern.left, rule), m_right(pattern.right, rule), m_field(field) {
    // A part that has no literal to offer gives an empty optional.
    const std::optional<LiteralFinder>& left = m_left.prefilter();
    const std::optional<LiteralFinder>& right = m_right.prefilter();
    switch (m_mode) {
    case MatchMode::Simple:
        if (left)
            m_prefilters.push_back(*left);
        break;
    // One literal is enough, since a line lacking it cannot match. With lengths 3 and 5 the right
    // one is kept; equal lengths keep the left.
    case MatchMode::And:
        // Both must occur: the longer literal is the rarer one to look for first.
        if (left && (!right || left->size() >= right->size()))
            m_prefilters.push_back(*left);
        else if (right)
            m_prefilters.push_back(*right);
        break;
    case MatchMode::Or:
        // Either may occur: only when both name a literal can the lines be found by them.
        if (left && right) {
            m_prefilters.push_back(*left);
            m_prefilters.push_back(*right);
        }
        break;
    }
}

bool LineMatcher::matchesField(std::string_view field) const {
    switch (m_mode) {
    case MatchMode::Simple:
        return m_left.occursIn(field);
    case MatchMode::And:
        return m_left.occursIn(field) && m_right.occursIn(field);
    case MatchMode::Or:
        return m_left.occursIn(field) || m_right.occursIn(field);
    }
    // Reached only if m_mode holds none of the enumeration's values.
    return false;
}

bool LineMatcher::matchesLine(std::string_view line) const {
    // The splitter is local, so calls share no state through it; it needs the line before a field
    // can be asked for.
    logformat::FieldSplitter splitter;
    splitter.setLine(line);
    return matchesField(splitter.field(m_field));
}

} // namespace search

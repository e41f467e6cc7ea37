#include "search/LineMatcher.h"

namespace search {

SearchPattern SearchPattern::parse(std::string_view searchString) {
    SearchPattern pattern;
    pattern.left = std::string(searchString);
    auto splitAt = [&](std::string_view op, MatchMode mode) {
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
    const bool leftEmpty = pattern.left.empty();
    const bool rightEmpty = pattern.right.empty();
    switch (m_mode) {
    case MatchMode::Simple:
        if (!leftEmpty)
            m_prefilters.push_back(m_left);
        break;
    case MatchMode::And:
        // Both must occur: the longer part is the rarer one to look for first.
        if (!leftEmpty || !rightEmpty)
            m_prefilters.push_back(m_left.size() >= m_right.size() ? m_left : m_right);
        break;
    case MatchMode::Or:
        if (!leftEmpty && !rightEmpty) {
            m_prefilters.push_back(m_left);
            m_prefilters.push_back(m_right);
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
    return false;
}

bool LineMatcher::matchesLine(std::string_view line) const {
    FieldSplitter splitter;
    splitter.setLine(line);
    return matchesField(splitter.field(m_field));
}

} // namespace search

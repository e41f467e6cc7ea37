// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One part of a search string, looked for in a field. Case-sensitive parts, and parts of ASCII
// alone, compare bytes (A-Z folded to a-z when case is ignored). A part with other characters
// whose case is ignored is compared as UTF-8 text with Unicode case folding ("ÜBUNG" finds
// "übung"); its longest run of ASCII characters that no other character folds to still serves
// as the literal to look for first.

#include "search/LiteralFinder.h"

#include <QString>

#include <optional>
#include <string_view>

namespace search {

class PartMatcher {
public:
    PartMatcher(std::string_view part, CaseRule rule);

    bool empty() const { return m_empty; }
    bool occursIn(std::string_view field) const;
    // A literal that every field holding the part holds too; none when no such literal can be
    // named (an empty part, or one without ASCII characters whose case is ignored).
    const std::optional<LiteralFinder>& prefilter() const { return m_prefilter; }

private:
    bool m_empty;
    std::optional<LiteralFinder> m_bytes; // the byte comparison, when it decides
    QString m_text;                       // the text for Unicode folding, otherwise
    std::optional<LiteralFinder> m_prefilter;
};

} // namespace search

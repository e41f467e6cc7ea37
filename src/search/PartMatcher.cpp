// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/PartMatcher.h"

#include <algorithm>

namespace search {
namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Case folding takes two characters beyond ASCII to ASCII letters (KELVIN SIGN to "k", LONG S
// to "s"), so a field may hold the part without holding those letters: they end a run too.
bool breaksRun(char c) {
    return static_cast<unsigned char>(c) >= 0x80 || c == 'k' || c == 'K' || c == 's' || c == 'S';
}

std::string_view longestAsciiRun(std::string_view text) {
    std::string_view best;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || breaksRun(text[i])) {
            if (i - start > best.size())
                best = text.substr(start, i - start);
            start = i + 1;
        }
    return best;
}

} // namespace

PartMatcher::PartMatcher(std::string_view part, CaseRule rule) : m_empty(part.empty()) {
    if (m_empty)
        return;
    if (rule == CaseRule::Sensitive || isAscii(part)) {
        m_bytes.emplace(part, rule);
        m_prefilter = m_bytes;
        return;
    }
    m_text = QString::fromUtf8(part.data(), qsizetype(part.size()));
    if (const std::string_view run = longestAsciiRun(part); !run.empty())
        m_prefilter.emplace(run, rule);
}

bool PartMatcher::occursIn(std::string_view field) const {
    if (m_empty)
        return true;
    if (m_bytes)
        return m_bytes->occursIn(field);
    if (m_prefilter && !m_prefilter->occursIn(field))
        return false;
    return QString::fromUtf8(field.data(), qsizetype(field.size())).contains(m_text, Qt::CaseInsensitive);
}

} // namespace search

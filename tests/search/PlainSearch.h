// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search rules written the plain way, line by line, for checking the fast scanner against:
// lines end at CR LF, LF or a lone CR (a last piece without one is a line too; a UTF-8 BOM before
// the first is no part of it), fields split at TAB, and a part occurs by a plain substring
// search (of UTF-8 text with Unicode case folding for a part beyond ASCII whose case is ignored).

#include "search/LineMatcher.h"

#include <QString>

#include <string>
#include <vector>

namespace plainsearch {

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; // a BOM is no part of a line
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) {
            result.push_back(text.substr(pos));
            break;
        }
        result.push_back(text.substr(pos, end - pos));
        pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return result;
}

inline std::string field(const std::string& line, int n) {
    if (n == 0)
        return line;
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) {
        start = line.find('\t', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    return line.substr(start, line.find('\t', start) - start);
}

inline std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return text;
}

inline bool isAscii(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Beyond ASCII, a part whose case is ignored is compared as UTF-8 text with Unicode folding.
inline bool occurs(const std::string& part, const std::string& text, bool ignoreCase) {
    if (!ignoreCase)
        return text.find(part) != std::string::npos;
    if (isAscii(part))
        return lower(text).find(lower(part)) != std::string::npos;
    return QString::fromStdString(text).contains(QString::fromStdString(part), Qt::CaseInsensitive);
}

inline bool matches(const search::SearchPattern& p, const std::string& text, bool ignoreCase) {
    const bool left = occurs(p.left, text, ignoreCase);
    const bool right = occurs(p.right, text, ignoreCase);
    switch (p.mode) {
    case search::MatchMode::Simple:
        return left;
    case search::MatchMode::And:
        return left && right;
    case search::MatchMode::Or:
        return left || right;
    }
    return false;
}

} // namespace plainsearch

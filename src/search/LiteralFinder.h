// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds a literal byte string in a buffer, with or without regard to the case of ASCII letters
// (other bytes always compare exactly). Fast line searchers work this way: two of the needle's
// rarest bytes are looked for together, sixteen or thirty-two positions at a time, and only
// where both sit at the right distance is the whole needle compared.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace search {

enum class CaseRule { Sensitive, Insensitive };

class LiteralFinder {
public:
    LiteralFinder(std::string_view needle, CaseRule rule);

    std::size_t size() const { return m_needle.size(); }
    // Offset of the earliest occurrence in haystack at or after from, npos when none. An empty
    // needle occurs at from.
    std::size_t find(std::string_view haystack, std::size_t from = 0) const;
    bool occursIn(std::string_view haystack) const { return find(haystack) != std::string_view::npos; }

private:
    bool matchesAt(const char* at) const;
    std::size_t findScalar(std::string_view haystack, std::size_t from) const;
    std::size_t findVector(std::string_view haystack, std::size_t from) const;

    std::string m_needle; // lower-cased when case is ignored
    bool m_ignoreCase;
    // The two probe positions in the needle, the byte each must show and the bits that are
    // ignored there (the case bit of a letter when case is ignored).
    std::size_t m_offset1 = 0;
    std::size_t m_offset2 = 0;
    std::uint8_t m_byte1 = 0;
    std::uint8_t m_byte2 = 0;
    std::uint8_t m_fold1 = 0;
    std::uint8_t m_fold2 = 0;
};

} // namespace search

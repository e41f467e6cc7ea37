// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/LiteralFinder.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// The constructor picks two probe bytes of the needle by a table of how common bytes are, and find
// looks for both at their distance before comparing the whole needle. On x86 the search runs in
// stages, 32 positions at a time where the processor allows it, then 16, then one by one, each
// stage starting where the last one stopped. Positions are tried in ascending order throughout,
// which is what makes the result the earliest occurrence. find checks the bounds first, and the
// later stages rely on that.
#define KALVORA_HAVE_X86 1
#endif

namespace search {
namespace {

constexpr std::uint8_t toLower(std::uint8_t c) {
    return c >= 'A' && c <= 'Z' ? std::uint8_t(c + 32) : c;
}

bool isLetter(std::uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// How common a byte is in a run log: blanks, digits and the punctuation of times and paces
// fill most of a line; then letters by their frequency in English text. Lower is rarer.
std::array<std::uint8_t, 256> makeCommonness() {
    // Bytes not named below keep these defaults, 40 for ASCII and 20 for the rest; the later loops
    // overwrite them.
    std::array<std::uint8_t, 256> rank{};
    for (int c = 0; c < 256; ++c)
        rank[std::size_t(c)] = c < 128 ? 40 : 20;
    const char* const letters = "etaoinshrdlcumwfgypbvkjxqz";
    for (int i = 0; letters[i]; ++i) {
        // Lower case runs from 200 for 'e' down to 50 for 'z', upper case from 120 down to 20, so
        // no value leaves the range of a byte.
        rank[std::uint8_t(letters[i])] = std::uint8_t(200 - 6 * i);
        rank[std::uint8_t(letters[i] - 32)] = std::uint8_t(120 - 4 * i);
    }
    for (char c = '0'; c <= '9'; ++c)
        rank[std::uint8_t(c)] = 230;
    for (const char c : std::string_view(" \t.:()/-\r\n"))
        rank[std::uint8_t(c)] = 250;
    return rank;
}

const std::array<std::uint8_t, 256> Commonness = makeCommonness();

} // namespace

LiteralFinder::LiteralFinder(std::string_view needle, CaseRule rule)
    : m_needle(needle), m_ignoreCase(rule == CaseRule::Insensitive) {
    // Needle bytes are lowered once here, so the comparisons need to fold only the haystack's
    // bytes.
    if (m_ignoreCase)
        for (char& c : m_needle)
            c = char(toLower(std::uint8_t(c)));
    // There is no byte to probe, and the offsets stay 0; find answers an empty needle before it
    // uses them.
    if (m_needle.empty())
        return;
    // A letter whose case is ignored counts both of its forms.
    auto weight = [this](std::size_t i) {
        const auto c = std::uint8_t(m_needle[i]);
        // An int, because the two forms together can pass 255: 'e' weighs 200 + 120 = 320 when
        // case is ignored.
        int w = Commonness[c];
        if (m_ignoreCase && isLetter(c))
            w += Commonness[std::uint8_t(c - 32)];
        return w;
    };
    for (std::size_t i = 1; i < m_needle.size(); ++i)
        if (weight(i) < weight(m_offset1))
            m_offset1 = i;
    // The second probe must start at a position other than the first, or it would begin with the
    // lowest weight and never be replaced. In a case-sensitive "pace" the weights are 92, 188, 134
    // and 200: the first probe is 'p', the second starts at 'a' and moves to 'c'. A needle of one
    // byte uses offset 0 for both.
    m_offset2 = m_offset1 == 0 && m_needle.size() > 1 ? 1 : 0;
    for (std::size_t i = 0; i < m_needle.size(); ++i)
        if (i != m_offset1 && weight(i) < weight(m_offset2))
            m_offset2 = i;
    auto probe = [this](std::size_t offset, std::uint8_t& byte, std::uint8_t& fold) {
        byte = std::uint8_t(m_needle[offset]);
        // Setting bit 0x20 turns an upper-case letter into its lower-case form, and no byte other
        // than the two forms gives the same letter. Other bytes need 0: with the bit set, a needle
        // byte such as 0x0D could never be equal to the result.
        fold = m_ignoreCase && isLetter(byte) ? 0x20 : 0;
    };
    probe(m_offset1, m_byte1, m_fold1);
    probe(m_offset2, m_byte2, m_fold2);
}

// The caller must make sure that a whole needle's length can be read at this address; no bound is
// checked here.
bool LiteralFinder::matchesAt(const char* at) const {
    if (!m_ignoreCase)
        return std::memcmp(at, m_needle.data(), m_needle.size()) == 0;
    for (std::size_t i = 0; i < m_needle.size(); ++i)
        if (toLower(std::uint8_t(at[i])) != std::uint8_t(m_needle[i]))
            return false;
    return true;
}

std::size_t LiteralFinder::find(std::string_view haystack, std::size_t from) const {
    // Tested before the subtraction below, which is unsigned and would wrap round. A start equal
    // to the size is allowed, so an empty needle is found even at the very end.
    if (from > haystack.size())
        return std::string_view::npos;
    if (m_needle.empty())
        return from;
    // From here on at least one start position exists, so size minus needle length cannot wrap.
    // With 10 bytes and a needle of 4 the last start is 6; a search from 7 has 3 bytes left and
    // ends here.
    if (haystack.size() - from < m_needle.size())
        return std::string_view::npos;
    return findVector(haystack, from);
}

std::size_t LiteralFinder::findScalar(std::string_view haystack, std::size_t from) const {
    const char* data = haystack.data();
    const std::size_t last = haystack.size() - m_needle.size();
    // After the vector stages the start may already be last + 1; the loop then does nothing and
    // the result is npos.
    for (std::size_t i = from; i <= last; ++i)
        if ((std::uint8_t(data[i + m_offset1]) | m_fold1) == m_byte1 &&
            (std::uint8_t(data[i + m_offset2]) | m_fold2) == m_byte2 && matchesAt(data + i))
            return i;
    return std::string_view::npos;
}

#ifdef KALVORA_HAVE_X86
namespace {

// The first position of the mask's set bits (counted from i) that verify accepts, into found.
template <typename Verify>
inline bool firstVerified(std::uint32_t mask, std::size_t i, const Verify& verify, std::size_t& found) {
    // Clearing the lowest set bit each time visits the candidates from left to right: mask 10100
    // in binary with i = 64 tries 66, then 68. The loop ends at zero, for which __builtin_ctz is
    // undefined.
    for (; mask; mask &= mask - 1) {
        const std::size_t at = i + std::size_t(__builtin_ctz(mask));
        if (verify(at)) {
            found = at;
            return true;
        }
    }
    return false;
}

// Positions i in [from, last] whose two probe bytes match, 32 at a time; calls verify for each
// and returns the first it accepts, else the first position not yet looked at.
template <typename Verify>
__attribute__((target("avx2"))) std::size_t scanAvx2(const char* data, std::size_t from, std::size_t last,
                                                     std::size_t o1, std::size_t o2, std::uint8_t b1,
                                                     std::uint8_t b2, std::uint8_t f1, std::uint8_t f2,
                                                     const Verify& verify, std::size_t& found) {
    const __m256i byte1 = _mm256_set1_epi8(char(b1));
    const __m256i byte2 = _mm256_set1_epi8(char(b2));
    const __m256i fold1 = _mm256_set1_epi8(char(f1));
    const __m256i fold2 = _mm256_set1_epi8(char(f2));
    std::size_t i = from;
    // All 32 start positions must be valid, not just the first. With last = 40 the block at 0 is
    // scanned, the one at 32 would reach 63, and so 32 is returned with positions 32 to 40 still
    // open.
    for (; i + 31 <= last; i += 32) {
        // Unaligned loads, since i plus an offset can be any address. Each of the 32 bytes is the
        // probe byte of a different start position, so bit k of the mask stands for position i +
        // k.
        const __m256i v1 = _mm256_or_si256(_mm256_loadu_si256((const __m256i*)(data + i + o1)), fold1);
        const __m256i v2 = _mm256_or_si256(_mm256_loadu_si256((const __m256i*)(data + i + o2)), fold2);
        const auto mask = std::uint32_t(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi8(v1, byte1), _mm256_cmpeq_epi8(v2, byte2))));
        // On success the answer is in found, and the returned position is not used by the caller.
        if (mask && firstVerified(mask, i, verify, found))
            return i;
    }
    return i;
}

// The same scan in steps of 16. After the 32-wide stage at most 31 positions are left for it, and
// it leaves at most 15 itself.
template <typename Verify>
std::size_t scanSse2(const char* data, std::size_t from, std::size_t last, std::size_t o1, std::size_t o2,
                     std::uint8_t b1, std::uint8_t b2, std::uint8_t f1, std::uint8_t f2, const Verify& verify,
                     std::size_t& found) {
    const __m128i byte1 = _mm_set1_epi8(char(b1));
    const __m128i byte2 = _mm_set1_epi8(char(b2));
    const __m128i fold1 = _mm_set1_epi8(char(f1));
    const __m128i fold2 = _mm_set1_epi8(char(f2));
    std::size_t i = from;
    for (; i + 15 <= last; i += 16) {
        const __m128i v1 = _mm_or_si128(_mm_loadu_si128((const __m128i*)(data + i + o1)), fold1);
        const __m128i v2 = _mm_or_si128(_mm_loadu_si128((const __m128i*)(data + i + o2)), fold2);
        const auto mask = std::uint32_t(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(v1, byte1), _mm_cmpeq_epi8(v2, byte2))));
        if (mask && firstVerified(mask, i, verify, found))
            return i;
    }
    return i;
}

// Asked at run time because scanAvx2 is compiled for AVX2 whatever the rest of the build targets;
// calling it on a processor without AVX2 would stop the program with an illegal instruction.
const bool HasAvx2 = __builtin_cpu_supports("avx2");

} // namespace

std::size_t LiteralFinder::findVector(std::string_view haystack, std::size_t from) const {
    const char* data = haystack.data();
    // Every probe load stays inside the haystack: position i reads up to i + 31 + offset, and
    // offsets are below the needle's size.
    const std::size_t last = haystack.size() - m_needle.size();
    std::size_t found = std::string_view::npos;
    auto verify = [this, data](std::size_t at) { return matchesAt(data + at); };
    std::size_t next = from;
    if (HasAvx2)
        next = scanAvx2(data, next, last, m_offset1, m_offset2, m_byte1, m_byte2, m_fold1, m_fold2, verify,
                        found);
    // If the wide scan was skipped or found nothing, this one goes on from next, which is still
    // from in the first case.
    if (found == std::string_view::npos)
        next = scanSse2(data, next, last, m_offset1, m_offset2, m_byte1, m_byte2, m_fold1, m_fold2, verify,
                        found);
    if (found != std::string_view::npos)
        return found;
    // Too few positions remain for a full block, and these are checked singly, so none is skipped
    // and none lies past last.
    return findScalar(haystack, next);
}
#else
std::size_t LiteralFinder::findVector(std::string_view haystack, std::size_t from) const {
    // Without the x86 instructions each position is tested singly, with the same result.
    return findScalar(haystack, from);
}
#endif

} // namespace search

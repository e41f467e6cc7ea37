// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProfileEncoding.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// Windows-1252 for 0x80-0x9F. The five bytes it leaves undefined map to the C1 controls of the
// same value, as Windows' own conversion does, so that every byte decodes and encodes back.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The inverse of the table. U+20AC sits at index 0 and so gives 0x80, while U+0080 is not in the
// table and gives nothing, as does either half of a surrogate pair.
std::optional<char> to1252(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    for (std::size_t i = 0; i < Cp1252High.size(); ++i) {
        if (Cp1252High[i] == u)
            return char(0x80 + i);
    }
    return std::nullopt;
}

} // namespace

// Strict check: overlong forms, encoded surrogates and values above U+10FFFF all fail. Empty input
// is valid.
bool isValidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Settings files are mostly ASCII: eight bytes at a time while no high bit is set.
        std::uint64_t word = 0;
        // The mask tests the top bit of each of the eight bytes, so byte order does not matter;
        // memcpy allows a read at any alignment.
        if (i + 8 <= n && (std::memcpy(&word, p + i, 8), (word & 0x8080808080808080u) == 0)) {
            i += 8;
            continue;
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // These bounds apply to the second byte only. They narrow after four lead bytes: E0 9F and
        // F0 8F would be overlong, ED A0 a surrogate, F4 90 past U+10FFFF.
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 could only begin overlong forms, so they fail below with stray continuation
        // bytes.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end fails here, before its later bytes are read.
        if (i + length > n)
            return false;
        if (p[i + 1] < low || p[i + 1] > high)
            return false;
        for (int k = 2; k < length; ++k) {
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        }
        i += length;
    }
    return true;
}

bool isAscii(QByteArrayView bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Cannot fail: each byte becomes exactly one QChar, which also fills the whole uninitialized
// string.
QString decode1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        text[i] = (c >= 0x80 && c <= 0x9F) ? QChar(Cp1252High[c - 0x80]) : QChar(c);
    }
    return text;
}

// All or nothing: one character outside the code page discards the result. Empty text gives an
// empty array, not nullopt.
std::optional<QByteArray> encode1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const auto byte = to1252(c);
        if (!byte)
            return std::nullopt;
        bytes.append(*byte);
    }
    return bytes;
}

} // namespace platform

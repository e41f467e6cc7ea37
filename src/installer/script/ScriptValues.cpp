// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/script/ScriptValues.h"

#include "installer/script/InstallScript.h"

#include <algorithm>
#include <array>
#include <limits>

namespace installer {

// Reads the conventions packed into script values: an option mask after "{", an argument list
// after "(", and "[X]" tokens. The functions keep no state between calls and can be called in any
// order. Splitting works on views into the caller's text, and splitArgumentList copies them into
// strings; token expansion fills a fixed buffer and makes one string at the end. MaxValueLength
// bounds mask positions, field lengths and expanded text alike.
bool optionMaskSelects(QStringView value, QStringView optionString) {
    if (optionString.isEmpty())
        return true;
    const qsizetype brace = value.indexOf(QLatin1Char('{'));
    if (brace < 0)
        return true;
    const QStringView mask = value.mid(brace + 1);
    // Without this return, "{}" would leave the loop at its first character and select nothing.
    if (mask.startsWith(QLatin1Char('}')))
        return true;
    for (qsizetype i = 0; i < mask.size() && i < optionString.size() && i < MaxValueLength; ++i) {
        if (mask[i] == QLatin1Char('}'))
            break;
        if (mask[i] == QLatin1Char('1') && optionString[i] == QLatin1Char('1'))
            return true;
    }
    return false;
}

// Starts with count empty views, so fields the list doesn't reach stay empty: "X(a,,b)" with count
// 4 gives "a", "", "b", "". A value without "(" gives all fields empty with ok still true.
SplitViews splitArgumentViews(int count, QStringView value) {
    SplitViews result;
    // A plain resize would leave the views unset.
    for (int i = 0; i < count; ++i)
        result.fields.append(QStringView());
    qsizetype pos = value.indexOf(QLatin1Char('('));
    if (pos < 0 || count <= 0)
        return result;
    ++pos;
    if (pos < value.size() && value[pos] == QLatin1Char(','))
        ++pos;
    // No quoting: each field is the run of text up to the next "," or ")".
    for (int field = 0; field < count; ++field) {
        qsizetype end = pos;
        while (end < value.size() && value[end] != QLatin1Char(',') && value[end] != QLatin1Char(')'))
            ++end;
        // Exactly MaxValueLength characters still pass; a longer field keeps its first
        // MaxValueLength and ends the split.
        if (end - pos > MaxValueLength) {
            result.fields[field] = value.sliced(pos, MaxValueLength);
            result.ok = false;
            break;
        }
        result.fields[field] = value.sliced(pos, end - pos);
        if (end == value.size() || value[end] == QLatin1Char(')'))
            break;
        pos = end + 1;
    }
    return result;
}

SplitResult splitArgumentList(int count, QStringView value) {
    const SplitViews views = splitArgumentViews(count, value);
    SplitResult result;
    result.ok = views.ok;
    result.fields.reserve(views.fields.size());
    for (const QStringView field : views.fields)
        result.fields.append(field.toString());
    return result;
}

namespace {

// Returns a view into tokens, which must outlive it. An unknown letter gives an empty view, so
// appending it succeeds and the token vanishes.
QStringView tokenText(QChar letter, const TokenValues& tokens) {
    switch (letter.toUpper().unicode()) {
    case 'D':
        return QStringView(tokens.windowsDirectory).left(2);
    case 'N':
        return u"\n";
    case 'O':
        return tokens.optionString;
    case 'Q':
        return u"\t";
    case 'R':
        return tokens.sourceDirectory;
    case 'S':
        return tokens.systemDirectory;
    case 'T':
        return tokens.destinationDirectory;
    case 'W':
        return tokens.windowsDirectory;
    default:
        return {};
    }
}

} // namespace

qint32 decimalNumber(QStringView text) {
    qsizetype pos = 0;
    while (pos < text.size() && (text[pos] == QLatin1Char(' ') ||
                                 (text[pos] >= QLatin1Char('\t') && text[pos] <= QLatin1Char('\r'))))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == QLatin1Char('+') || text[pos] == QLatin1Char('-')))
        negative = text[pos++] == QLatin1Char('-');
    qint64 value = 0;
    for (; pos < text.size() && text[pos] >= QLatin1Char('0') && text[pos] <= QLatin1Char('9'); ++pos)
        value = std::min<qint64>(value * 10 + (text[pos].unicode() - '0'), qint64(1) << 32);
    if (negative)
        value = -value;
    return qint32(
        std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

std::optional<QString> expandTokenText(QStringView value, const TokenValues& tokens) {
    // Built in place and made a text once: the result holds at most 400 characters.
    std::array<QChar, MaxValueLength> buffer;
    qsizetype size = 0;
    const auto append = [&](QStringView text) {
        // Checked before copying, so a piece goes in whole or not at all.
        if (text.size() > MaxValueLength - size)
            return false;
        std::copy(text.begin(), text.end(), buffer.begin() + size);
        size += text.size();
        return true;
    };
    // The text between tokens goes over in one piece.
    qsizetype copied = 0;
    for (qsizetype pos = value.indexOf(QLatin1Char('[')); pos >= 0 && pos + 2 < value.size();
         pos = value.indexOf(QLatin1Char('['), pos + 1)) {
        // The search resumes one character on, so in "[[N]" the first "[" stays as text and "[N]"
        // is still found.
        if (value[pos + 2] != QLatin1Char(']'))
            continue;
        if (!append(value.sliced(copied, pos - copied)) || !append(tokenText(value[pos + 1], tokens)))
            return std::nullopt;
        copied = pos + 3;
        pos += 2; // the search goes on after the token
    }
    if (!append(value.sliced(copied)))
        return std::nullopt;
    // An empty result is a null string inside the optional, distinct from the nullopt of an
    // over-long one.
    return size == 0 ? QString() : QString(buffer.data(), size);
}

} // namespace installer

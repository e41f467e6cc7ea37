// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/script/ScriptValues.h"

#include "installer/script/InstallScript.h"

#include <algorithm>
#include <limits>

namespace installer {

bool optionMaskSelects(QStringView value, QStringView optionString) {
    if (optionString.isEmpty())
        return true;
    const qsizetype brace = value.indexOf(QLatin1Char('{'));
    if (brace < 0)
        return true;
    const QStringView mask = value.mid(brace + 1);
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

SplitResult splitArgumentList(int count, QStringView value) {
    SplitResult result;
    for (int i = 0; i < count; ++i)
        result.fields.append(QString());
    qsizetype pos = value.indexOf(QLatin1Char('('));
    if (pos < 0 || count <= 0)
        return result;
    ++pos;
    if (pos < value.size() && value[pos] == QLatin1Char(','))
        ++pos;
    int field = 0;
    for (; pos < value.size(); ++pos) {
        const QChar c = value[pos];
        if (c == QLatin1Char(')'))
            break;
        if (c == QLatin1Char(',')) {
            if (++field == count)
                break;
            continue;
        }
        if (result.fields[field].size() == MaxValueLength) {
            result.ok = false;
            break;
        }
        result.fields[field].append(c);
    }
    return result;
}

namespace {

QString tokenText(QChar letter, const TokenValues& tokens) {
    switch (letter.toUpper().unicode()) {
    case 'D':
        return tokens.windowsDirectory.left(2);
    case 'N':
        return QStringLiteral("\n");
    case 'O':
        return tokens.optionString;
    case 'Q':
        return QStringLiteral("\t");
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
    QString result;
    qsizetype pos = 0;
    while (pos < value.size()) {
        if (value[pos] == QLatin1Char('[') && pos + 2 < value.size() && value[pos + 2] == QLatin1Char(']')) {
            result += tokenText(value[pos + 1], tokens);
            pos += 3;
        } else {
            result += value[pos];
            ++pos;
        }
        if (result.size() > MaxValueLength)
            return std::nullopt;
    }
    return result;
}

} // namespace installer

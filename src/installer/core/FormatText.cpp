// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/FormatText.h"

#include "installer/core/StringTable.h"

namespace installer {

// Fills printf-like patterns from arguments that are already text, so the conversion letter only
// marks a place and does not affect the result. Arguments are used in order, one for each
// placeholder recognised.
QString formatText(const QString& pattern, const QStringList& args) {
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != QLatin1Char('%') || i + 1 >= pattern.size()) {
            out += pattern[i];
            continue;
        }
        qsizetype j = i + 1;
        if (pattern[j] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            i = j;
            continue;
        }
        int width = 0;
        // Digits stop counting once the width reaches 1000, so it stays below 10000.
        while (j < pattern.size() && pattern[j].isDigit() && width < 1000)
            width = width * 10 + pattern[j++].digitValue();
        while (j < pattern.size() && (pattern[j] == QLatin1Char('l') || pattern[j] == QLatin1Char('F')))
            ++j;
        // Only the percent sign is written and i stays put, so "%x" comes out unchanged and uses
        // up no argument.
        if (j >= pattern.size() || !QStringLiteral("scdu").contains(pattern[j])) {
            out += pattern[i];
            continue;
        }
        const QString arg = next < args.size() ? args[next] : QString();
        ++next;
        // "%5d" with "42" gives three spaces and 42; longer text is kept whole.
        out += arg.rightJustified(width, QLatin1Char(' '));
        i = j;
    }
    return out;
}

QString formatMessage(int id, const QStringList& args) {
    return formatText(tableText(id), args);
}

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/check/TextCheck.h"

#include "installer/check/CheckedScript.h"
#include "installer/check/KnownNames.h"
#include "installer/script/InstallScript.h"

#include <QSet>

namespace installer::check {

namespace {

// Reports values longer than the installer reads and values that hold a control character.
// checkTexts follows the outline and looks once at each key of a known section, in its raw value.
// readLimit gives the window title and MinOptions limits of their own and all other keys the
// common one. Each limit is the buffer size less one, and a value of exactly that length passes.
int readLimit(const QString& key, const QString& section) {
    if (fold(section) == QLatin1String("mainwindow") && fold(key) == QLatin1String("windowtitletext"))
        return TitleBufferSize - 1;
    if (fold(section) == QLatin1String("filecopy") && fold(key) == QLatin1String("minoptions"))
        return MinOptionsBufferSize - 1;
    return ValueBufferSize - 1;
}

} // namespace

void checkTexts(CheckedScript& script) {
    QSet<QString> seen;
    for (const auto& entry : script.outline()) {
        // Passes over section headings, lines before any section and keys of unknown sections;
        // checkNames reports the last two.
        if (entry.key.isEmpty() || entry.section.isEmpty() || !findKnownSection(entry.section))
            continue;
        const QString id = keyId(entry.section, entry.key);
        // raw() looks a value up by its names, not by its line. Without the line test, a key in a
        // repeated section would have the value that is read reported at the wrong place.
        if (seen.contains(id) || script.keyLine(entry.section, entry.key) != entry.line)
            continue;
        seen.insert(id);
        const QString value = script.raw(entry.section, entry.key);
        const int limit = readLimit(entry.key, entry.section);
        if (value.size() > limit)
            script.add(entry.line, where(entry.section, entry.key),
                       QStringLiteral("is %1 characters long: the installer reads only the first %2")
                           .arg(value.size())
                           .arg(limit));
        for (const QChar c : value) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
                // The code is padded to four digits: a tab, 9 in hexadecimal, is shown as U+0009.
                script.add(
                    entry.line, where(entry.section, entry.key),
                    QStringLiteral(
                        "holds the control character U+%1 (write [N] for a line break, [Q] for a tab)")
                        .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
                // One finding for a value is enough, however many control characters it holds.
                break;
            }
        }
    }
}

} // namespace installer::check

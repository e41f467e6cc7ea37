// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/check/NameCheck.h"

#include "installer/check/CheckedScript.h"
#include "installer/check/KnownNames.h"
#include "installer/core/MainWindowSettings.h"

#include <QSet>

namespace installer::check {

namespace {

// Walks the script's outline once and adds findings for lines before any section, for unknown
// names and for repeated ones. An entry with an empty key is a section heading: it sets the known
// section and the duplicate flag by which the keys after it are judged, so the outline has to come
// in script order. unknownKeyText words the finding for a key and unknownName adds the nearest
// known name to it.
QStringList sectionNames() {
    QStringList names;
    for (const KnownSection& section : knownSections())
        names << section.name;
    return names;
}

// Returns the text unchanged when no candidate is near enough. Both values go to a single arg()
// call, so a "%1" or "%2" inside a name from the script is not filled in again.
QString unknownName(const QString& text, const QString& name, const QStringList& candidates, bool brackets) {
    const std::optional<QString> nearest = nearestName(name, candidates);
    if (!nearest)
        return text;
    return brackets ? QStringLiteral("%1; did you mean [%2]?").arg(text, *nearest)
                    : QStringLiteral("%1; did you mean %2?").arg(text, *nearest);
}

QString unknownKeyText(const KnownSection& section, const QString& key) {
    bool digits = !key.isEmpty();
    for (const QChar c : key)
        digits = digits && c.isDigit();
    if (digits && section.numbered != NumberedKeys::None) {
        if (key.startsWith(QLatin1Char('0')))
            return QStringLiteral("numbered keys are read without leading zeros: this one is never read");
        // Only keys that isKnownKey has refused come here, so the number itself needs no
        // comparison.
        return QStringLiteral("only the keys 1 to %1 are read here").arg(MaxOptions);
    }
    return unknownName(QStringLiteral("the installer reads no key of this name here"), key, section.keys,
                       false);
}

} // namespace

void checkNames(CheckedScript& script) {
    QSet<QString> seenSections;
    QSet<QString> seenKeys;
    const KnownSection* known = nullptr;
    bool duplicateSection = false;
    for (const auto& entry : script.outline()) {
        if (entry.section.isEmpty()) {
            script.add(entry.line, entry.key, QStringLiteral("comes before any section and is never read"));
            continue;
        }
        if (entry.key.isEmpty()) {
            known = findKnownSection(entry.section);
            // Asked before the insert below, or each section would count as a repeat of itself.
            duplicateSection = seenSections.contains(fold(entry.section));
            seenSections.insert(fold(entry.section));
            if (duplicateSection)
                script.add(entry.line, where(entry.section),
                           QStringLiteral("appears again: only the section at line %1 is read")
                               .arg(script.sectionLine(entry.section)));
            else if (!known)
                script.add(entry.line, where(entry.section),
                           unknownName(QStringLiteral("the installer reads no section of this name"),
                                       entry.section, sectionNames(), true));
            continue;
        }
        // One finding on the heading stands for the whole section; its keys add none of their own.
        if (!known || duplicateSection)
            continue;
        const QString id = keyId(entry.section, entry.key);
        if (seenKeys.contains(id)) {
            script.add(entry.line, where(entry.section, entry.key),
                       QStringLiteral("appears again: only the value at line %1 is read")
                           .arg(script.keyLine(entry.section, entry.key)));
            // A repeated key is not looked up again: a misspelt key written twice is reported
            // first as unknown, then as repeated.
            continue;
        }
        seenKeys.insert(id);
        if (!isKnownKey(*known, entry.key))
            script.add(entry.line, where(entry.section, entry.key), unknownKeyText(*known, entry.key));
    }
}

} // namespace installer::check

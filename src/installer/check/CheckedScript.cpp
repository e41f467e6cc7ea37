// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/check/CheckedScript.h"

#include "installer/script/InstallScript.h"
#include "platform/DriveMap.h"

#include <optional>

namespace installer::check {

namespace {

// The text of an option mask: what follows the value's first "{", up to "}" or the end.
std::optional<QString> optionMaskOf(const QString& value) {
    // From "a,{10}" the brace is at 2 and the close at 5, so mid(3, 2) gives "10". Without a "}"
    // the length is -1, which takes the rest. "{}" gives an empty text, not nullopt.
    const qsizetype brace = value.indexOf(QLatin1Char('{'));
    if (brace < 0)
        return std::nullopt;
    const qsizetype close = value.indexOf(QLatin1Char('}'), brace + 1);
    return value.mid(brace + 1, close < 0 ? -1 : close - brace - 1);
}

} // namespace

// The line indexes are keyed by folded names, so whatever is inserted or looked up there must pass
// through here, or names differing only in case would miss each other.
QString fold(const QString& text) {
    return text.toCaseFolded();
}

// Takes off one backslash at most. "C:\" becomes "C:", so that adding a backslash and a name gives
// "C:\NAME"; a lone "\" is too short and stays.
QString withoutTrailingBackslash(QString dosPath) {
    if (dosPath.size() > 2 && dosPath.endsWith(QLatin1Char('\\')))
        dosPath.chop(1);
    return dosPath;
}

// The line break keeps the two parts apart: without it section "AB" with key "C" and section "A"
// with key "BC" would share one id.
QString keyId(const QString& section, const QString& key) {
    return fold(section) + QLatin1Char('\n') + fold(key);
}

QString where(const QString& section, const QString& key) {
    return key.isEmpty() ? QStringLiteral("[%1]").arg(section) : QStringLiteral("[%1] %2").arg(section, key);
}

CheckedScript::CheckedScript(const QByteArray& script, const platform::DriveMap& drives,
                             const QString& sourceDirectory)
    : m_document(platform::ProfileDocument::parse(script)) {
    indexLines();
    prepareTokens(drives, sourceDirectory);
}

void CheckedScript::add(int line, QString where, QString message) {
    m_findings.push_back({line, std::move(where), std::move(message)});
}

bool CheckedScript::hasSection(const QString& section) const {
    return m_sectionLines.contains(fold(section));
}

int CheckedScript::sectionLine(const QString& section) const {
    return m_sectionLines.value(fold(section), 0);
}

int CheckedScript::keyLine(const QString& section, const QString& key) const {
    return m_keyLines.value(keyId(section, key), 0);
}

// Lets a finding about an absent key still point at its section; 0 when the section is absent too.
int CheckedScript::lineOf(const QString& section, const QString& key) const {
    if (!key.isEmpty()) {
        if (const auto it = m_keyLines.constFind(keyId(section, key)); it != m_keyLines.cend())
            return *it;
    }
    return m_sectionLines.value(fold(section), 0);
}

// A missing key and an empty value both come back as an empty string; ask document().value() to
// tell them apart.
QString CheckedScript::raw(const QString& section, const QString& key) const {
    return m_document.value(section, key).value_or(QString());
}

QString CheckedScript::read(const QString& section, const QString& key) const {
    return m_document.readString(section, key, {}, ValueBufferSize);
}

void CheckedScript::indexLines() {
    m_outline = m_document.outline();
    QString current;
    bool firstOfSection = false;
    for (const auto& entry : m_outline) {
        // An entry without a key is a section header. A header seen before clears firstOfSection,
        // so keys under a repeated header get no line.
        if (entry.key.isEmpty()) {
            current = entry.section;
            firstOfSection = !m_sectionLines.contains(fold(current));
            if (firstOfSection)
                m_sectionLines.insert(fold(current), entry.line);
        } else if (firstOfSection && !entry.section.isEmpty()) {
            m_keyLines.insert(keyId(current, entry.key),
                              m_keyLines.value(keyId(current, entry.key), entry.line));
        }
    }
}

// The order matters: StartDestDir may itself hold tokens, so the Windows, system and source
// directories are filled in before it is expanded.
void CheckedScript::prepareTokens(const platform::DriveMap& drives, const QString& sourceDirectory) {
    m_tokens.windowsDirectory = drives.windowsDirectory();
    m_tokens.systemDirectory = drives.systemDirectory();
    m_tokens.sourceDirectory = withoutTrailingBackslash(sourceDirectory);
    QString destination = read(QStringLiteral("MainWindow"), QStringLiteral("StartDestDir"));
    // read() gives an empty text for a missing key as well as an empty one. Only the missing key
    // gets the default; an empty StartDestDir stays empty.
    if (!m_document.value(QStringLiteral("MainWindow"), QStringLiteral("StartDestDir")))
        destination = QStringLiteral("C:\\PROG");
    // Calls expandTokenText directly, so a StartDestDir that grows too long adds no finding here
    // and is kept unexpanded.
    m_tokens.destinationDirectory = expandTokenText(destination, m_tokens).value_or(destination);
}

QString CheckedScript::expand(const QString& section, const QString& key, const QString& value) {
    // Only reports; the replacing is done by expandTokenText below. A token is exactly three
    // characters, its letter in either case: "[s]" passes and "[X]" is reported. Text brought in
    // by the expansion is not looked at.
    for (qsizetype i = 0; i + 2 < value.size(); ++i) {
        if (value[i] != QLatin1Char('[') || value[i + 2] != QLatin1Char(']'))
            continue;
        if (!QStringLiteral("DNOQRSTW").contains(value[i + 1].toUpper()))
            add(lineOf(section, key), where(section, key),
                QStringLiteral("[%1] is no token: it is removed").arg(value[i + 1]));
        // With the loop's own step this moves past the closing bracket.
        i += 2;
    }
    const std::optional<QString> expanded = expandTokenText(value, m_tokens);
    if (!expanded) {
        add(lineOf(section, key), where(section, key),
            QStringLiteral("grows past %1 characters when its tokens are expanded: the installer stops")
                .arg(MaxValueLength));
        // The caller gets the unexpanded value, so its remaining checks can still run after the
        // finding.
        return value;
    }
    return *expanded;
}

QStringList CheckedScript::split(const QString& section, const QString& key, int count,
                                 const QString& value) {
    // The fields are returned even when the split failed, so a caller can go on with them once the
    // finding is added.
    SplitResult result = splitArgumentList(count, value);
    if (!result.ok)
        add(lineOf(section, key), where(section, key),
            QStringLiteral("a field grows past %1 characters: the installer stops").arg(MaxValueLength));
    return result.fields;
}

void CheckedScript::checkOptionMask(const QString& section, const QString& key, const QString& value) {
    const std::optional<QString> mask = optionMaskOf(value);
    // No mask and an empty one choose nothing, so there is nothing to compare.
    if (!mask || mask->isEmpty())
        return;
    // setOptionCount must have run by now: the count starts at 0, and until it is set every
    // non-empty mask ends up in this branch.
    if (m_optionCount == 0)
        add(lineOf(section, key), where(section, key),
            QStringLiteral("has the option mask {%1}, but the main window has no options").arg(*mask));
    else if (mask->size() > m_optionCount)
        add(lineOf(section, key), where(section, key),
            QStringLiteral("the option mask {%1} has %2 positions, but the main window has %3 options")
                .arg(*mask)
                .arg(mask->size())
                .arg(m_optionCount));
}

void CheckedScript::reportUnreached(const QString& section, int end, const QString& reason) {
    const int firstLine = m_sectionLines.value(fold(section), 0);
    bool inFirst = false;
    for (const auto& entry : m_outline) {
        if (entry.key.isEmpty()) {
            // Compares lines, not names, so a second header of the same section does not count.
            // The test for 0 covers a section that is absent.
            inFirst = entry.line == firstLine && firstLine != 0;
            continue;
        }
        bool ok = false;
        const int number = entry.key.toInt(&ok);
        // With end 3, keys "4" and "7" are reported, but not "3" itself, nor "04", which a walk
        // asking for "4" does not match.
        if (inFirst && ok && number > end && !entry.key.startsWith(QLatin1Char('0')))
            add(entry.line, where(section, entry.key),
                QStringLiteral("is never reached: the list ends at entry %1 (%2)").arg(end).arg(reason));
    }
}

} // namespace installer::check

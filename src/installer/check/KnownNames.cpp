// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/check/KnownNames.h"

#include <algorithm>
#include <vector>

namespace installer::check {

// Holds the table of section and key names the installer reads, and judges a script's names
// against it. A section is looked up first; isKnownKey then tries its named keys and after them
// its numbering rule. For a name that fails, nearestName measures the edit distance to each
// candidate and offers the closest if it is close enough. Comparisons ignore case throughout.
const QList<KnownSection>& knownSections() {
    // Built once, on the first call. findKnownSection hands out pointers into it, so it has to
    // stay static and unchanged. Spelling counts: "ExtraWindowHight" is matched as it stands, and
    // altering it here would make that key unknown.
    static const QList<KnownSection> sections = {
        {QStringLiteral("Basic"),
         {QStringLiteral("DebugMode"), QStringLiteral("ExtraButtonWidth"), QStringLiteral("ShowDesktop"),
          QStringLiteral("ShowHelp"), QStringLiteral("InstallRecord")},
         NumberedKeys::None},
        {QStringLiteral("MainWindow"),
         {QStringLiteral("WindowTitleText"), QStringLiteral("WindowText"), QStringLiteral("ExtraWindowWidth"),
          QStringLiteral("ExtraWindowHight"), QStringLiteral("HideBrowseButton"), QStringLiteral("ShowSourceDir"),
          QStringLiteral("ShowAsRadio"), QStringLiteral("StartDestDir")},
         NumberedKeys::UpToTwenty},
        {QStringLiteral("FileCopy"),
         {QStringLiteral("MinOptions"), QStringLiteral("TotalPictures"), QStringLiteral("ExtraBytes")},
         NumberedKeys::List},
        {QStringLiteral("RegistrationFiles"), {}, NumberedKeys::List},
        {QStringLiteral("IniModifications"), {}, NumberedKeys::List},
        {QStringLiteral("PMOptions"), {QStringLiteral("PMGroup")}, NumberedKeys::List},
        {QStringLiteral("ExecuteAfterInstall"),
         {QStringLiteral("OptionsForExec"), QStringLiteral("HideNormalComplete"), QStringLiteral("RunText"),
          QStringLiteral("YNButtons"), QStringLiteral("RunProgram"), QStringLiteral("ShowDesktopDuringExec")},
         NumberedKeys::None},
    };
    return sections;
}

const KnownSection* findKnownSection(const QString& name) {
    for (const KnownSection& section : knownSections())
        if (section.name.compare(name, Qt::CaseInsensitive) == 0)
            return &section;
    return nullptr;
}

namespace {

// The number a numbered key stands for, when it is written as the installer writes the keys
// it asks for: decimal digits without a leading zero.
std::optional<int> keyNumber(const QString& key) {
    // Five digits at most keep the number at 99999 or below, far from overflowing an int.
    if (key.isEmpty() || key.size() > 5 || key.startsWith(QLatin1Char('0')))
        return std::nullopt;
    bool ok = false;
    const int number = key.toInt(&ok);
    // The test for a positive number turns away keys such as "-3", which toInt accepts.
    return ok && number > 0 ? std::optional<int>(number) : std::nullopt;
}

// Counts the fewest letters to insert, delete or replace, keeping one row of the usual table in
// place of the whole. "FileCopys" and "FileCopy" are 1 apart.
int editDistance(const QString& a, const QString& b) {
    const QString x = a.toCaseFolded();
    const QString y = b.toCaseFolded();
    std::vector<int> row(std::size_t(y.size()) + 1);
    // Row zero: reaching the first j letters of y from nothing takes j insertions.
    for (qsizetype j = 0; j <= y.size(); ++j)
        row[std::size_t(j)] = int(j);
    for (qsizetype i = 1; i <= x.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= y.size(); ++j) {
            // Saved before the cell is overwritten, as the next column needs the old value as its
            // diagonal.
            const int above = row[std::size_t(j)];
            const int substitution = diagonal + (x[i - 1] == y[j - 1] ? 0 : 1);
            // For "ab" against "b" the row goes from 0 1 to 1 1 to 2 1, so the distance is 1.
            row[std::size_t(j)] = std::min({above + 1, row[std::size_t(j - 1)] + 1, substitution});
            diagonal = above;
        }
    }
    return row[std::size_t(y.size())];
}

} // namespace

bool isKnownKey(const KnownSection& section, const QString& key) {
    if (section.keys.contains(key, Qt::CaseInsensitive))
        return true;
    const std::optional<int> number = keyNumber(key);
    if (!number)
        return false;
    switch (section.numbered) {
    case NumberedKeys::None:
        return false;
    case NumberedKeys::UpToTwenty:
        // "20" is known here and "21" is not, while a list section takes both.
        return *number <= 20;
    case NumberedKeys::List:
        return true;
    }
    return false;
}

std::optional<QString> nearestName(const QString& name, const QStringList& candidates) {
    std::optional<QString> best;
    int bestDistance = 0;
    for (const QString& candidate : candidates) {
        const int distance = editDistance(name, candidate);
        // The strict comparison keeps the earlier candidate on a tie, so the order of the list
        // decides.
        if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    // A third of the longer name, at least one letter: "FileCopys" finds "FileCopy", "Colour"
    // finds nothing.
    const qsizetype longer = best ? std::max(name.size(), best->size()) : 0;
    // "FileCopys" has 9 letters, so up to 3 changes pass. For a two-letter name the division gives
    // 0, and the minimum of 1 still allows one slip. An empty candidate list ends here too.
    if (!best || bestDistance > std::max<qsizetype>(1, longer / 3))
        return std::nullopt;
    return best;
}

} // namespace installer::check

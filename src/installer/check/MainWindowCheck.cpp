// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/check/MainWindowCheck.h"

#include "installer/check/CheckedScript.h"
#include "installer/core/InstallFlow.h"
#include "installer/core/MainWindowSettings.h"
#include "installer/core/StringTable.h"

#include <QHash>
#include <QList>

#include <optional>
#include <utility>

namespace installer::check {

namespace {

// The letter a caption's "&" marks, lower case; none for "&&" or a trailing "&".
std::optional<QChar> accessKeyOf(const QString& caption) {
    // The bound stops one short of the end so that caption[i + 1] exists. "Save && E&xit" passes
    // over the doubled "&" and gives x.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            // Steps over the second "&" too. Otherwise it would count as a mark of its own, and
            // "A&&B" would give the letter b.
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return std::nullopt;
}

// captions: each with the line of the key that shows it (0: built in).
void checkAccessKeys(CheckedScript& script, const QList<std::pair<QString, int>>& captions) {
    // Lower-case letter to the caption that holds it. Two built-in captions with one letter are
    // not reported; the later one simply stands as the owner.
    QHash<QChar, QString> owners;
    // The window's own captions claim their letters first: an option is what the author can mend.
    for (const auto& [caption, line] : captions)
        if (line == 0)
            if (const std::optional<QChar> letter = accessKeyOf(caption))
                owners.insert(*letter, caption);
    // The options stand at the front of the list in key order, so i + 1 is the number of the
    // option's key. Putting a built-in caption before them would make the findings name the wrong
    // key.
    for (int i = 0; i < captions.size(); ++i) {
        const auto& [caption, line] = captions[i];
        const std::optional<QChar> letter = accessKeyOf(caption);
        if (line == 0 || !letter)
            continue;
        // The first option to use a letter stays its owner. Three options marking the same letter
        // give two findings, both naming the first.
        if (const auto owner = owners.constFind(*letter); owner != owners.cend())
            script.add(line, where(QStringLiteral("MainWindow"), QString::number(i + 1)),
                       QStringLiteral("the access key &%1 of \"%2\" is also that of \"%3\"")
                           .arg(letter->toUpper(), caption, *owner));
        else
            owners.insert(*letter, caption);
    }
}

} // namespace

void checkMainWindow(CheckedScript& script) {
    const QString section = QStringLiteral("MainWindow");
    script.expand(section, QStringLiteral("WindowTitleText"),
                  script.read(section, QStringLiteral("WindowTitleText")));
    script.expand(section, QStringLiteral("WindowText"), script.read(section, QStringLiteral("WindowText")));
    const QString startKey = QStringLiteral("StartDestDir");
    // Measures the destination held in the tokens, not the StartDestDir value as it is written, so
    // the number reported can differ from the length seen in the script. A length of exactly
    // MaxDirectoryLength passes.
    if (script.tokens().destinationDirectory.size() > MaxDirectoryLength)
        script.add(script.lineOf(section, startKey), where(section, startKey),
                   QStringLiteral("the destination field takes at most %1 characters; this is %2")
                       .arg(MaxDirectoryLength)
                       .arg(script.tokens().destinationDirectory.size()));

    // Captions of the window's own controls, as far as the script shows them.
    QList<std::pair<QString, int>> captions; // caption, line of the key that shows it (0: built in)
    int optionCount = 0;
    for (int i = 1; i <= MaxOptions; ++i) {
        const QString key = QString::number(i);
        const QStringList fields =
            script.split(section, key, 2, script.expand(section, key, script.read(section, key)));
        // The first key without a caption ends the options. With keys 1, 2 and 4 filled, the count
        // is two and the caption of 4 is not compared with the others.
        if (fields[0].isEmpty())
            break;
        ++optionCount;
        captions.append({fields[0], script.lineOf(section, key)});
    }
    script.setOptionCount(optionCount);
    const auto flag = [&script](const QString& s, const QString& k) {
        return script.document().readInt(s, k, 0) != 0;
    };
    // Each built-in caption is listed only under the settings tested here. One listed without need
    // would report a clash for a letter that is free, and one left out would hide a real clash.
    if (optionCount > 0) {
        captions.append({tableText(617), 0});
        if (!script.read(QStringLiteral("FileCopy"), QStringLiteral("MinOptions")).isEmpty()) {
            captions.append({tableText(907), 0});
            captions.append({tableText(908), 0});
        }
    }
    // An absent key reads as 0, so the browse captions count unless the script hides them. 909
    // depends on this alone, while 913 also needs ShowSourceDir.
    const bool browse = !flag(section, QStringLiteral("HideBrowseButton"));
    if (flag(section, QStringLiteral("ShowSourceDir"))) {
        captions.append({tableText(649), 0});
        if (browse)
            captions.append({tableText(913), 0});
    }
    captions.append({tableText(650), 0});
    if (browse)
        captions.append({tableText(909), 0});
    captions.append({tableText(900), 0});
    captions.append({tableText(901), 0});
    if (flag(QStringLiteral("Basic"), QStringLiteral("ShowHelp")))
        captions.append({tableText(902), 0});
    checkAccessKeys(script, captions);
}

} // namespace installer::check

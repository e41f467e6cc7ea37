// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/check/ScriptCheck.h"

#include "installer/check/KnownNames.h"
#include "installer/copy/CopyEntry.h"
#include "installer/core/InstallFlow.h"
#include "installer/core/MainWindowSettings.h"
#include "installer/core/StringTable.h"
#include "installer/script/InstallScript.h"
#include "installer/script/ScriptConventions.h"
#include "installer/script/ScriptValues.h"
#include "platform/DriveMap.h"
#include "platform/LzService.h"
#include "platform/ProfileFile.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace installer::check {
namespace {

QString fold(const QString& text) {
    return text.toCaseFolded();
}

QString withoutTrailingBackslash(QString dosPath) {
    if (dosPath.size() > 2 && dosPath.endsWith(QLatin1Char('\\')))
        dosPath.chop(1);
    return dosPath;
}

// The text of an option mask: what follows the value's first "{", up to "}" or the end.
std::optional<QString> optionMaskOf(const QString& value) {
    const qsizetype brace = value.indexOf(QLatin1Char('{'));
    if (brace < 0)
        return std::nullopt;
    const qsizetype close = value.indexOf(QLatin1Char('}'), brace + 1);
    return value.mid(brace + 1, close < 0 ? -1 : close - brace - 1);
}

// The letter a caption's "&" marks, lower case; none for "&&" or a trailing "&".
std::optional<QChar> accessKeyOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return std::nullopt;
}

// Reads a file as the installer reads it (expanded when compressed), block by block; empty when
// it reads through, else what is wrong with it ("cannot be opened", "is damaged: ..."). A file
// that opens but that the reader refuses says where it is damaged; one that begins with a
// damaged signature reads as a plain file, which is not what its author packed.
QString readThrough(platform::LzService& lz, const QString& hostPath, const std::function<void(const char*, int)>& block) {
    const auto damaged = [](const platform::LzDamageReport& damage, const QString& otherwise) {
        const QString text = platform::lzDamageText(damage);
        return text.isEmpty() ? otherwise : QStringLiteral("is damaged: ") + text;
    };
    platform::LzOpenResult opened = lz.openReader(hostPath);
    if (!opened.reader)
        return damaged(opened.damage, QStringLiteral("cannot be opened"));
    char buffer[65536];
    for (bool first = true;; first = false) {
        const int got = opened.reader->read(buffer, int(sizeof buffer));
        if (got < 0)
            return damaged(opened.reader->damage(), QStringLiteral("cannot be read to its end"));
        if (first && !opened.reader->isCompressed() &&
            platform::hasDamagedSzddSignature(QByteArray(buffer, got)))
            return QStringLiteral("is damaged: it begins as a compressed file does, but its signature is not "
                                  "whole, so it would be installed as it stands");
        if (got == 0)
            return {};
        block(buffer, got);
    }
}

// The bytes of a file as the installer reads it, or why not.
struct ReadBytes {
    QByteArray bytes;
    QString problem;
};

ReadBytes readExpanded(platform::LzService& lz, const QString& hostPath) {
    ReadBytes result;
    result.problem = readThrough(lz, hostPath, [&result](const char* data, int size) { result.bytes.append(data, size); });
    if (!result.problem.isEmpty())
        result.bytes.clear();
    return result;
}

class Checker {
public:
    Checker(const QString& sourceDirectory, const CheckServices& services)
        : m_sourceDirectory(sourceDirectory), m_services(services) {}

    std::vector<Finding> run() {
        const QString scriptName = m_sourceDirectory + QStringLiteral("install.inf");
        const QString scriptHost = m_services.drives.toHostPath(scriptName);
        if (!QFileInfo(scriptHost).isFile()) {
            add(0, QStringLiteral("install.inf"), QStringLiteral("there is no %1").arg(scriptName));
            return m_findings;
        }
        const ReadBytes script = readExpanded(m_services.lz, scriptHost);
        if (!script.problem.isEmpty()) {
            add(0, QStringLiteral("install.inf"), QStringLiteral("%1 %2").arg(scriptName, script.problem));
            return m_findings;
        }
        m_document = platform::ProfileDocument::parse(script.bytes);
        indexLines();
        prepareTokens();
        checkNames();
        checkTexts();
        checkMainWindow();
        checkCopyList();
        checkMenu();
        checkRunProgram();
        checkRegistrationFiles();
        checkIniFiles();
        checkPictures();
        std::stable_sort(m_findings.begin(), m_findings.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
        return m_findings;
    }

private:
    QString m_sourceDirectory;
    const CheckServices& m_services;
    platform::ProfileDocument m_document;
    std::vector<platform::ProfileDocument::OutlineEntry> m_outline;
    QHash<QString, int> m_sectionLines; // first header of each section, by folded name
    QHash<QString, int> m_keyLines;     // first key of each name in that section
    TokenValues m_tokens;
    int m_optionCount = 0;
    QString m_firstDiskLabel; // entry 1's: the disk the set starts on
    QSet<QString> m_installed; // folded DOS paths the copy list installs
    std::vector<Finding> m_findings;

    void add(int line, QString where, QString message) {
        m_findings.push_back({line, std::move(where), std::move(message)});
    }

    static QString keyId(const QString& section, const QString& key) {
        return fold(section) + QLatin1Char('\n') + fold(key);
    }

    static QString where(const QString& section, const QString& key = {}) {
        return key.isEmpty() ? QStringLiteral("[%1]").arg(section) : QStringLiteral("[%1] %2").arg(section, key);
    }

    int lineOf(const QString& section, const QString& key = {}) const {
        if (!key.isEmpty()) {
            if (const auto it = m_keyLines.constFind(keyId(section, key)); it != m_keyLines.cend())
                return *it;
        }
        return m_sectionLines.value(fold(section), 0);
    }

    QString raw(const QString& section, const QString& key) const {
        return m_document.value(section, key).value_or(QString());
    }

    // The value as a process reads it: cut to the 400-character buffer.
    QString read(const QString& section, const QString& key) const {
        return m_document.readString(section, key, {}, ValueBufferSize);
    }

    void indexLines() {
        m_outline = m_document.outline();
        QString current;
        bool firstOfSection = false;
        for (const auto& entry : m_outline) {
            if (entry.key.isEmpty()) {
                current = entry.section;
                firstOfSection = !m_sectionLines.contains(fold(current));
                if (firstOfSection)
                    m_sectionLines.insert(fold(current), entry.line);
            } else if (firstOfSection && !entry.section.isEmpty()) {
                m_keyLines.insert(keyId(current, entry.key), m_keyLines.value(keyId(current, entry.key), entry.line));
            }
        }
    }

    void prepareTokens() {
        m_tokens.windowsDirectory = m_services.drives.windowsDirectory();
        m_tokens.systemDirectory = m_services.drives.systemDirectory();
        m_tokens.sourceDirectory = withoutTrailingBackslash(m_sourceDirectory);
        QString destination = read(QStringLiteral("MainWindow"), QStringLiteral("StartDestDir"));
        if (!m_document.value(QStringLiteral("MainWindow"), QStringLiteral("StartDestDir")))
            destination = QStringLiteral("C:\\PROG");
        m_tokens.destinationDirectory = expandTokenText(destination, m_tokens).value_or(destination);
    }

    // The value with its tokens expanded; an unknown token or a result past 400 characters is
    // reported. The value as it stands when it cannot be expanded.
    QString expand(const QString& section, const QString& key, const QString& value) {
        for (qsizetype i = 0; i + 2 < value.size(); ++i) {
            if (value[i] != QLatin1Char('[') || value[i + 2] != QLatin1Char(']'))
                continue;
            if (!QStringLiteral("DNOQRSTW").contains(value[i + 1].toUpper()))
                add(lineOf(section, key), where(section, key),
                    QStringLiteral("[%1] is no token: it is removed").arg(value[i + 1]));
            i += 2;
        }
        const std::optional<QString> expanded = expandTokenText(value, m_tokens);
        if (!expanded) {
            add(lineOf(section, key), where(section, key),
                QStringLiteral("grows past %1 characters when its tokens are expanded: the installer stops")
                    .arg(MaxValueLength));
            return value;
        }
        return *expanded;
    }

    QStringList split(const QString& section, const QString& key, int count, const QString& value) {
        SplitResult result = splitArgumentList(count, value);
        if (!result.ok)
            add(lineOf(section, key), where(section, key),
                QStringLiteral("a field grows past %1 characters: the installer stops").arg(MaxValueLength));
        return result.fields;
    }

    void checkOptionMask(const QString& section, const QString& key, const QString& value) {
        const std::optional<QString> mask = optionMaskOf(value);
        if (!mask || mask->isEmpty())
            return;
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

    // --- names -------------------------------------------------------------------------------

    static QStringList sectionNames() {
        QStringList names;
        for (const KnownSection& section : knownSections())
            names << section.name;
        return names;
    }

    void checkNames() {
        QSet<QString> seenSections;
        QSet<QString> seenKeys;
        const KnownSection* known = nullptr;
        bool duplicateSection = false;
        for (const auto& entry : m_outline) {
            if (entry.section.isEmpty()) {
                add(entry.line, entry.key, QStringLiteral("comes before any section and is never read"));
                continue;
            }
            if (entry.key.isEmpty()) {
                known = findKnownSection(entry.section);
                duplicateSection = seenSections.contains(fold(entry.section));
                seenSections.insert(fold(entry.section));
                if (duplicateSection)
                    add(entry.line, where(entry.section),
                        QStringLiteral("appears again: only the section at line %1 is read")
                            .arg(m_sectionLines.value(fold(entry.section))));
                else if (!known)
                    add(entry.line, where(entry.section),
                        unknownName(QStringLiteral("the installer reads no section of this name"), entry.section,
                                    sectionNames(), true));
                continue;
            }
            if (!known || duplicateSection)
                continue;
            const QString id = keyId(entry.section, entry.key);
            if (seenKeys.contains(id)) {
                add(entry.line, where(entry.section, entry.key),
                    QStringLiteral("appears again: only the value at line %1 is read").arg(m_keyLines.value(id)));
                continue;
            }
            seenKeys.insert(id);
            if (!isKnownKey(*known, entry.key))
                add(entry.line, where(entry.section, entry.key), unknownKeyText(*known, entry.key));
        }
    }

    static QString unknownName(const QString& text, const QString& name, const QStringList& candidates,
                               bool brackets) {
        const std::optional<QString> nearest = nearestName(name, candidates);
        if (!nearest)
            return text;
        return brackets ? QStringLiteral("%1; did you mean [%2]?").arg(text, *nearest)
                        : QStringLiteral("%1; did you mean %2?").arg(text, *nearest);
    }

    static QString unknownKeyText(const KnownSection& section, const QString& key) {
        bool digits = !key.isEmpty();
        for (const QChar c : key)
            digits = digits && c.isDigit();
        if (digits && section.numbered != NumberedKeys::None) {
            if (key.startsWith(QLatin1Char('0')))
                return QStringLiteral("numbered keys are read without leading zeros: this one is never read");
            return QStringLiteral("only the keys 1 to %1 are read here").arg(MaxOptions);
        }
        return unknownName(QStringLiteral("the installer reads no key of this name here"), key, section.keys, false);
    }

    // --- texts -------------------------------------------------------------------------------

    void checkTexts() {
        QSet<QString> seen;
        for (const auto& entry : m_outline) {
            if (entry.key.isEmpty() || entry.section.isEmpty() || !findKnownSection(entry.section))
                continue;
            const QString id = keyId(entry.section, entry.key);
            if (seen.contains(id) || m_keyLines.value(id) != entry.line)
                continue;
            seen.insert(id);
            const QString value = raw(entry.section, entry.key);
            const int limit = readLimit(entry.key, entry.section);
            if (value.size() > limit)
                add(entry.line, where(entry.section, entry.key),
                    QStringLiteral("is %1 characters long: the installer reads only the first %2")
                        .arg(value.size())
                        .arg(limit));
            for (const QChar c : value) {
                if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
                    add(entry.line, where(entry.section, entry.key),
                        QStringLiteral("holds the control character U+%1 (write [N] for a line break, [Q] for a tab)")
                            .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
                    break;
                }
            }
        }
    }

    static int readLimit(const QString& key, const QString& section) {
        if (fold(section) == QLatin1String("mainwindow") && fold(key) == QLatin1String("windowtitletext"))
            return TitleBufferSize - 1;
        if (fold(section) == QLatin1String("filecopy") && fold(key) == QLatin1String("minoptions"))
            return MinOptionsBufferSize - 1;
        return ValueBufferSize - 1;
    }

    // --- the main window ---------------------------------------------------------------------

    void checkMainWindow() {
        const QString section = QStringLiteral("MainWindow");
        expand(section, QStringLiteral("WindowTitleText"), read(section, QStringLiteral("WindowTitleText")));
        expand(section, QStringLiteral("WindowText"), read(section, QStringLiteral("WindowText")));
        const QString startKey = QStringLiteral("StartDestDir");
        if (m_tokens.destinationDirectory.size() > MaxDirectoryLength)
            add(lineOf(section, startKey), where(section, startKey),
                QStringLiteral("the destination field takes at most %1 characters; this is %2")
                    .arg(MaxDirectoryLength)
                    .arg(m_tokens.destinationDirectory.size()));

        // Captions of the window's own controls, as far as the script shows them.
        QList<std::pair<QString, int>> captions; // caption, line of the key that shows it (0: built in)
        for (int i = 1; i <= MaxOptions; ++i) {
            const QString key = QString::number(i);
            const QStringList fields = split(section, key, 2, expand(section, key, read(section, key)));
            if (fields[0].isEmpty())
                break;
            ++m_optionCount;
            captions.append({fields[0], lineOf(section, key)});
        }
        const auto flag = [this](const QString& s, const QString& k) { return m_document.readInt(s, k, 0) != 0; };
        if (m_optionCount > 0) {
            captions.append({tableText(617), 0});
            if (!read(QStringLiteral("FileCopy"), QStringLiteral("MinOptions")).isEmpty()) {
                captions.append({tableText(907), 0});
                captions.append({tableText(908), 0});
            }
        }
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
        checkAccessKeys(captions);
    }

    void checkAccessKeys(const QList<std::pair<QString, int>>& captions) {
        QHash<QChar, QString> owners;
        // The window's own captions claim their letters first: an option is what the author can mend.
        for (const auto& [caption, line] : captions)
            if (line == 0)
                if (const std::optional<QChar> letter = accessKeyOf(caption))
                    owners.insert(*letter, caption);
        for (int i = 0; i < captions.size(); ++i) {
            const auto& [caption, line] = captions[i];
            const std::optional<QChar> letter = accessKeyOf(caption);
            if (line == 0 || !letter)
                continue;
            if (const auto owner = owners.constFind(*letter); owner != owners.cend())
                add(line, where(QStringLiteral("MainWindow"), QString::number(i + 1)),
                    QStringLiteral("the access key &%1 of \"%2\" is also that of \"%3\"")
                        .arg(letter->toUpper(), caption, *owner));
            else
                owners.insert(*letter, caption);
        }
    }

    // --- lists -------------------------------------------------------------------------------

    // Numbered keys of the section after the one that ended its walk: no process reaches them.
    void reportUnreached(const QString& section, int end, const QString& reason) {
        const int firstLine = m_sectionLines.value(fold(section), 0);
        bool inFirst = false;
        for (const auto& entry : m_outline) {
            if (entry.key.isEmpty()) {
                inFirst = entry.line == firstLine && firstLine != 0;
                continue;
            }
            bool ok = false;
            const int number = entry.key.toInt(&ok);
            if (inFirst && ok && number > end && !entry.key.startsWith(QLatin1Char('0')))
                add(entry.line, where(section, entry.key),
                    QStringLiteral("is never reached: the list ends at entry %1 (%2)").arg(end).arg(reason));
        }
    }

    void checkCopyList() {
        const QString section = QStringLiteral("FileCopy");
        checkOptionMask(section, QStringLiteral("MinOptions"), read(section, QStringLiteral("MinOptions")));
        for (int i = 1; i <= MaxNumberedEntries; ++i) {
            const QString key = QString::number(i);
            const QString value = read(section, key);
            if (value.isEmpty())
                return reportUnreached(section, i, QStringLiteral("there is no entry %1").arg(i));
            const QStringList fields = split(section, key, 7, expand(section, key, value));
            if (i == 1)
                m_firstDiskLabel = fields[5];
            if (fields[1].isEmpty() || fields[2].isEmpty())
                return reportUnreached(section, i,
                                       QStringLiteral("entry %1 has no %2")
                                           .arg(i)
                                           .arg(fields[1].isEmpty() ? QStringLiteral("source")
                                                                    : QStringLiteral("destination folder")));
            checkOptionMask(section, key, value);
            checkCopyEntry(key, fields);
        }
    }

    void checkCopyEntry(const QString& key, const QStringList& fields) {
        const QString section = QStringLiteral("FileCopy");
        const int line = lineOf(section, key);
        const QString& source = fields[1];
        const QString destination = withoutTrailingBackslash(fields[2]);
        if (destination.size() > MaxDirectoryLength)
            add(line, where(section, key),
                QStringLiteral("the destination folder %1 is longer than the %2 characters a folder may have")
                    .arg(destination)
                    .arg(MaxDirectoryLength));
        const QString host = locateSource(source, fields[5]);
        if (host.isEmpty()) {
            add(line, where(section, key),
                fields[5].isEmpty()
                    ? QStringLiteral("the source %1 is not there").arg(source)
                    : QStringLiteral("the source %1 is not on the disk \"%2\"").arg(source, fields[5]));
            m_installed.insert(fold(destination + QLatin1Char('\\') + fileNamePart(source)));
            return;
        }
        m_installed.insert(fold(destination + QLatin1Char('\\') + m_services.lz.expandedName(host)));
        qint64 length = 0;
        const QString problem = readThrough(m_services.lz, host, [&length](const char*, int size) { length += size; });
        if (!problem.isEmpty()) {
            add(line, where(section, key), QStringLiteral("the source %1 %2").arg(source, problem));
            return;
        }
        const qint32 size = decimalNumber(fields[0]);
        if (size != length)
            add(line, where(section, key),
                QStringLiteral("the size %1 is not the size of %2 once installed, %3 bytes")
                    .arg(size)
                    .arg(source)
                    .arg(length));
    }

    // The source's host path on its disk, found as the unattended run finds it; empty when it is
    // on none. Entries on the first disk (or on no disk in particular) read the source directory.
    QString locateSource(const QString& source, const QString& diskLabel) const {
        const QString here = m_services.drives.toHostPath(source);
        if (QFileInfo(here).isFile())
            return here;
        if (diskLabel.isEmpty() || diskLabel == m_firstDiskLabel)
            return {};
        const QString file = pathBelow(m_tokens.sourceDirectory, source);
        const std::optional<QString> folder = diskFolder(
            m_services.drives, m_services.disks, {diskLabel, m_firstDiskLabel, m_tokens.sourceDirectory, file});
        if (!folder)
            return {};
        const QString found = m_services.drives.toHostPath(*folder + file);
        return QFileInfo(found).isFile() ? found : QString();
    }

    // A file the installation puts in place, or one already there.
    bool installsOrHas(const QString& dosPath) const {
        if (m_installed.contains(fold(dosPath)) || m_installed.contains(fold(dosPath + QStringLiteral(".EXE"))))
            return true;
        return QFileInfo(m_services.drives.toHostPath(dosPath)).isFile();
    }

    static bool isPath(const QString& text) {
        return text.contains(QLatin1Char('\\')) || text.contains(QLatin1Char(':'));
    }

    // The program of a command line: the longest leading part, ending at a blank, that names a
    // file the installation provides; the part up to the first blank when none does.
    QString programOf(const QString& commandLine) const {
        const QString line = commandLine.trimmed();
        for (qsizetype end = line.size(); end > 0; end = line.lastIndexOf(QLatin1Char(' '), end - 1)) {
            const QString candidate = line.left(end);
            if (installsOrHas(candidate))
                return candidate;
            if (end == 0)
                break;
        }
        return line.section(QLatin1Char(' '), 0, 0);
    }

    void checkProgram(const QString& section, const QString& key, const QString& commandLine, const QString& what) {
        const QString program = programOf(commandLine);
        if (program.isEmpty() || !isPath(program) || installsOrHas(program))
            return;
        add(lineOf(section, key), where(section, key),
            QStringLiteral("%1 %2, which no copy entry installs").arg(what, program));
    }

    void checkMenu() {
        const QString section = QStringLiteral("PMOptions");
        if (!m_sectionLines.contains(fold(section)))
            return;
        const QString groupKey = QStringLiteral("PMGroup");
        if (read(section, groupKey).isEmpty())
            add(lineOf(section, groupKey), where(section, groupKey),
                QStringLiteral("is missing: the menu step stops with an error"));
        else
            expand(section, groupKey, read(section, groupKey));
        for (int i = 1; i <= MaxNumberedEntries; ++i) {
            const QString key = QString::number(i);
            const QString value = read(section, key);
            if (value.isEmpty())
                return reportUnreached(section, i, QStringLiteral("there is no entry %1").arg(i));
            checkOptionMask(section, key, value);
            const qsizetype open = value.indexOf(QLatin1Char('('));
            if (open < 0) {
                add(lineOf(section, key), where(section, key),
                    QStringLiteral("has no argument list \"(...)\": the item is skipped"));
                continue;
            }
            const qsizetype close = value.indexOf(QLatin1Char(')'), open);
            const QString item = expand(section, key, value.mid(open, close < 0 ? -1 : close - open + 1));
            checkProgram(section, key, split(section, key, 1, item)[0], QStringLiteral("the menu item starts"));
        }
    }

    void checkRunProgram() {
        const QString section = QStringLiteral("ExecuteAfterInstall");
        checkOptionMask(section, QStringLiteral("OptionsForExec"), read(section, QStringLiteral("OptionsForExec")));
        expand(section, QStringLiteral("RunText"), read(section, QStringLiteral("RunText")));
        const QString key = QStringLiteral("RunProgram");
        const QString program = read(section, key);
        if (!program.isEmpty())
            checkProgram(section, key, expand(section, key, program), QStringLiteral("starts"));
    }

    // The first field of each entry of a list of files, expanded, with the entry's key.
    QList<std::pair<QString, QString>> listFiles(const QString& section, int fieldCount, int endField) {
        QList<std::pair<QString, QString>> files;
        for (int i = 1; i <= MaxNumberedEntries; ++i) {
            const QString key = QString::number(i);
            const QString value = read(section, key);
            const QStringList fields =
                value.isEmpty() ? QStringList(fieldCount, QString()) : split(section, key, fieldCount, expand(section, key, value));
            if (fields[0].isEmpty() || fields[endField].isEmpty()) {
                reportUnreached(section, i,
                                value.isEmpty() ? QStringLiteral("there is no entry %1").arg(i)
                                                : QStringLiteral("entry %1 ends the list").arg(i));
                return files;
            }
            checkOptionMask(section, key, value);
            files.append({key, fields[0]});
        }
        return files;
    }

    void checkRegistrationFiles() {
        const QString section = QStringLiteral("RegistrationFiles");
        for (const auto& [key, file] : listFiles(section, 1, 0))
            if (!installsOrHas(file))
                add(lineOf(section, key), where(section, key),
                    QStringLiteral("the registration file %1 is never installed").arg(file));
    }

    void checkIniFiles() {
        const QString section = QStringLiteral("IniModifications");
        const QString destination = fold(m_tokens.destinationDirectory + QLatin1Char('\\'));
        for (const auto& [key, file] : listFiles(section, 4, 1)) {
            // A bare name is the Windows directory's, written there as the system's own files are.
            if (!isPath(file) || !fold(file).startsWith(destination))
                continue;
            if (!installsOrHas(file))
                add(lineOf(section, key), where(section, key),
                    QStringLiteral("the INI file %1 is never installed: it would hold only the installer's entries")
                        .arg(file));
        }
    }

    // --- pictures ----------------------------------------------------------------------------

    void checkPicture(const QString& section, const QString& key, const QString& name, bool mayBeCompressed) {
        const QString host = m_services.drives.toHostPath(m_sourceDirectory + name);
        if (!QFileInfo(host).isFile()) {
            add(lineOf(section, key), where(section, key), QStringLiteral("the picture %1 is not in the source folder").arg(name));
            return;
        }
        const ReadBytes picture = readExpanded(m_services.lz, host);
        if (!picture.problem.isEmpty()) {
            add(lineOf(section, key), where(section, key),
                QStringLiteral("the picture %1 %2").arg(name, picture.problem));
            return;
        }
        QString problem;
        if (!mayBeCompressed) {
            QFile file(host);
            if (file.open(QIODevice::ReadOnly) && platform::hasSzddSignature(file.read(16)))
                problem = QStringLiteral("it is read in place and must be stored uncompressed");
        }
        if (problem.isEmpty() && m_services.pictureProblem)
            problem = m_services.pictureProblem(picture.bytes);
        if (!problem.isEmpty())
            add(lineOf(section, key), where(section, key),
                QStringLiteral("the picture %1 cannot be shown: %2").arg(name, problem));
    }

    void checkPictures() {
        const QString copy = QStringLiteral("FileCopy");
        const QString total = QStringLiteral("TotalPictures");
        const int pictures = m_document.readInt(copy, total, 0);
        for (int i = 1; i <= pictures; ++i)
            checkPicture(copy, total, QStringLiteral("%1.bmp").arg(i), true);
        const QString basic = QStringLiteral("Basic");
        const QString desktop = QStringLiteral("ShowDesktop");
        const QStringList fields = split(basic, desktop, 8, expand(basic, desktop, read(basic, desktop)));
        if (decimalNumber(fields[0]) != 0)
            checkPicture(basic, desktop, QStringLiteral("install.bmp"), false);
        const QString help = QStringLiteral("ShowHelp");
        if (m_document.readInt(basic, help, 0) != 0 &&
            !QFileInfo(m_services.drives.toHostPath(m_sourceDirectory + QStringLiteral("install.hlp"))).isFile())
            add(lineOf(basic, help), where(basic, help), QStringLiteral("install.hlp is not in the source folder"));
    }
};

} // namespace

std::vector<Finding> checkInstallationSet(const QString& sourceDirectory, const CheckServices& services) {
    return Checker(sourceDirectory, services).run();
}

QString reportLine(const Finding& finding, const QString& scriptPath, ReportFormat format) {
    const QString about = finding.where.isEmpty() ? finding.message : finding.where + QStringLiteral(": ") + finding.message;
    if (format == ReportFormat::Gcc)
        return QStringLiteral("%1:%2: error: %3").arg(scriptPath).arg(std::max(finding.line, 1)).arg(about);
    if (finding.line == 0)
        return QStringLiteral("%1: %2").arg(scriptPath, about);
    return QStringLiteral("%1, line %2, %3").arg(scriptPath).arg(finding.line).arg(about);
}

} // namespace installer::check

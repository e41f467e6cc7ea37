// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/check/ReferencedFileCheck.h"

#include "installer/check/CheckedScript.h"
#include "installer/script/InstallScript.h"
#include "platform/DriveMap.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <utility>

namespace installer::check {

namespace {

// Takes the file names out of the menu, run, registration and INI sections and reports those that
// are neither installed by the copy list nor already on the disk. Each public check reads its own
// section, and all of them settle a name through installsOrHas. Command lines go through
// checkProgram, which has programOf cut out the program, while the registration and INI lists are
// read by listFiles. A name with neither a backslash nor a colon is no path, and the program and
// INI checks pass it over.
bool isPath(const QString& text) {
    return text.contains(QLatin1Char('\\')) || text.contains(QLatin1Char(':'));
}

// Keeps references and no copies, so the script, the drive map and the set of installed paths must
// outlive it.
class ReferencedFileCheck {
public:
    ReferencedFileCheck(CheckedScript& script, const platform::DriveMap& drives,
                        const QSet<QString>& installed)
        : m_script(script), m_drives(drives), m_installed(installed) {}

    void checkMenu() {
        const QString section = QStringLiteral("PMOptions");
        // A script without the section has no menu step, and so a missing PMGroup is a fault only
        // when the section is there.
        if (!m_script.hasSection(section))
            return;
        const QString groupKey = QStringLiteral("PMGroup");
        if (m_script.read(section, groupKey).isEmpty())
            m_script.add(m_script.lineOf(section, groupKey), where(section, groupKey),
                         QStringLiteral("is missing: the menu step stops with an error"));
        else
            m_script.expand(section, groupKey, m_script.read(section, groupKey));
        for (int i = 1; i <= MaxNumberedEntries; ++i) {
            const QString key = QString::number(i);
            const QString value = m_script.read(section, key);
            // The first empty entry ends the menu, and reportUnreached is told its number to deal
            // with entries after the gap. When every number up to MaxNumberedEntries is filled,
            // the loop ends without that call.
            if (value.isEmpty())
                return m_script.reportUnreached(section, i, QStringLiteral("there is no entry %1").arg(i));
            m_script.checkOptionMask(section, key, value);
            const qsizetype open = value.indexOf(QLatin1Char('('));
            if (open < 0) {
                m_script.add(m_script.lineOf(section, key), where(section, key),
                             QStringLiteral("has no argument list \"(...)\": the item is skipped"));
                continue;
            }
            // Searched from the opening parenthesis on, so that a ")" standing earlier in the
            // value cannot give a negative length.
            const qsizetype close = value.indexOf(QLatin1Char(')'), open);
            // Keeps both parentheses: in "x (a,b)" they stand at 2 and 6, so five characters are
            // taken, "(a,b)". Without a closing one, the length -1 takes the rest of the value.
            const QString item =
                m_script.expand(section, key, value.mid(open, close < 0 ? -1 : close - open + 1));
            checkProgram(section, key, m_script.split(section, key, 1, item)[0],
                         QStringLiteral("the menu item starts"));
        }
    }

    void checkRunProgram() {
        const QString section = QStringLiteral("ExecuteAfterInstall");
        // The mask and the text are checked even when RunProgram is empty; only the look for the
        // program depends on it.
        m_script.checkOptionMask(section, QStringLiteral("OptionsForExec"),
                                 m_script.read(section, QStringLiteral("OptionsForExec")));
        m_script.expand(section, QStringLiteral("RunText"),
                        m_script.read(section, QStringLiteral("RunText")));
        const QString key = QStringLiteral("RunProgram");
        const QString program = m_script.read(section, key);
        if (!program.isEmpty())
            checkProgram(section, key, m_script.expand(section, key, program), QStringLiteral("starts"));
    }

    void checkRegistrationFiles() {
        const QString section = QStringLiteral("RegistrationFiles");
        // Entries have one field here, which is both the file and the field whose absence ends the
        // list.
        for (const auto& [key, file] : listFiles(section, 1, 0))
            if (!installsOrHas(file))
                m_script.add(m_script.lineOf(section, key), where(section, key),
                             QStringLiteral("the registration file %1 is never installed").arg(file));
    }

    void checkIniFiles() {
        const QString section = QStringLiteral("IniModifications");
        // The backslash keeps a sibling folder from matching: with C:\APP as the destination,
        // C:\APP2\X.INI is not below it. Both sides are folded because startsWith compares case.
        const QString destination = fold(m_script.tokens().destinationDirectory + QLatin1Char('\\'));
        // Four fields are split, and an entry whose second field is empty ends the list even if it
        // names a file.
        for (const auto& [key, file] : listFiles(section, 4, 1)) {
            // A bare name is the Windows directory's, written there as the system's own files are.
            if (!isPath(file) || !fold(file).startsWith(destination))
                continue;
            if (!installsOrHas(file))
                m_script.add(
                    m_script.lineOf(section, key), where(section, key),
                    QStringLiteral(
                        "the INI file %1 is never installed: it would hold only the installer's entries")
                        .arg(file));
        }
    }

private:
    // A file the installation puts in place, or one already there.
    bool installsOrHas(const QString& dosPath) const {
        // The set holds folded paths, so the name is folded before each look. A command may leave
        // out the extension: C:\APP\RUN is met by an installed C:\APP\RUN.EXE.
        if (m_installed.contains(fold(dosPath)) ||
            m_installed.contains(fold(dosPath + QStringLiteral(".EXE"))))
            return true;
        return QFileInfo(m_drives.toHostPath(dosPath)).isFile();
    }

    // The program of a command line: the longest leading part, ending at a blank, that names a
    // file the installation provides; the part up to the first blank when none does.
    QString programOf(const QString& commandLine) const {
        const QString line = commandLine.trimmed();
        // Tries the whole line, then cuts it at one blank after another from the right. "C:\MY
        // APP\RUN.EXE /S" is tried whole, then as "C:\MY APP\RUN.EXE", which is taken, if
        // provided, before "C:\MY" is reached. Searching from end - 1 passes the blank just used,
        // and the -1 returned when none is left ends the loop.
        for (qsizetype end = line.size(); end > 0; end = line.lastIndexOf(QLatin1Char(' '), end - 1)) {
            const QString candidate = line.left(end);
            if (installsOrHas(candidate))
                return candidate;
            if (end == 0)
                break;
        }
        return line.section(QLatin1Char(' '), 0, 0);
    }

    void checkProgram(const QString& section, const QString& key, const QString& commandLine,
                      const QString& what) {
        const QString program = programOf(commandLine);
        // programOf also returns a first word that nothing provides, so the file is asked for
        // again here. A bare name such as TOOL.EXE is not reported.
        if (program.isEmpty() || !isPath(program) || installsOrHas(program))
            return;
        m_script.add(m_script.lineOf(section, key), where(section, key),
                     QStringLiteral("%1 %2, which no copy entry installs").arg(what, program));
    }

    // The first field of each entry of a list of files, expanded, with the entry's key.
    QList<std::pair<QString, QString>> listFiles(const QString& section, int fieldCount, int endField) {
        QList<std::pair<QString, QString>> files;
        for (int i = 1; i <= MaxNumberedEntries; ++i) {
            const QString key = QString::number(i);
            const QString value = m_script.read(section, key);
            // An empty value is neither expanded nor split; it stands as a row of empty fields, so
            // that the test below ends the list there and both fields can be indexed.
            const QStringList fields = value.isEmpty() ? QStringList(fieldCount, QString())
                                                       : m_script.split(section, key, fieldCount,
                                                                        m_script.expand(section, key, value));
            // endField is the further field an entry must have to count. The message tells a gap
            // in the numbers from an entry that is present but lacks a needed field.
            if (fields[0].isEmpty() || fields[endField].isEmpty()) {
                m_script.reportUnreached(section, i,
                                         value.isEmpty() ? QStringLiteral("there is no entry %1").arg(i)
                                                         : QStringLiteral("entry %1 ends the list").arg(i));
                return files;
            }
            // Given the value as read, before expansion, and only for entries that the list
            // reaches.
            m_script.checkOptionMask(section, key, value);
            files.append({key, fields[0]});
        }
        return files;
    }

    CheckedScript& m_script;
    const platform::DriveMap& m_drives;
    const QSet<QString>& m_installed;
};

} // namespace

void checkReferencedFiles(CheckedScript& script, const platform::DriveMap& drives,
                          const QSet<QString>& installed) {
    ReferencedFileCheck check(script, drives, installed);
    check.checkMenu();
    check.checkRunProgram();
    check.checkRegistrationFiles();
    check.checkIniFiles();
}

} // namespace installer::check

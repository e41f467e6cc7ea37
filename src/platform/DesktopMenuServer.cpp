// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopMenuServer.h"

#include "platform/AtomicSave.h"
#include "platform/DriveMap.h"
#include "platform/FileService.h"
#include "platform/PathSafety.h"
#include "platform/ProgramStarter.h"

#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {

// Every file this server writes starts its name so: a vendor prefix keeps them apart.
constexpr char Vendor[] = "ostrel-";

QString groupCategory(const QString& groupId) {
    return QStringLiteral("X-Ostrel-") + groupId;
}

bool looksLikeDosPath(const QString& text) {
    return text.size() >= 3 && text[0].isLetter() && text[1] == QLatin1Char(':') &&
           text[2] == QLatin1Char('\\');
}

// An argument wholly in double quotes loses them; quotes inside it stay for the command line.
QString withoutEnclosingQuotes(const QString& argument) {
    const QString trimmed = argument.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('"')) && trimmed.endsWith(QLatin1Char('"')) &&
        trimmed.count(QLatin1Char('"')) == 2)
        return trimmed.mid(1, trimmed.size() - 2);
    return trimmed;
}

// A control character a desktop entry cannot hold even escaped.
bool isDroppedControl(QChar c) {
    return (c.unicode() < 0x20 || c.unicode() == 0x7f) && c != QLatin1Char('\n') && c != QLatin1Char('\r') &&
           c != QLatin1Char('\t');
}

QString withoutDroppedControls(QString text) {
    text.removeIf(isDroppedControl);
    return text;
}

// One word of an Exec value, before the string escapes: quoted where the entry rules need it
// (and the program's name when it holds "=", which a launcher could take for an assignment).
// Inside quotes ", `, $ and \ take a backslash. "%" is doubled everywhere (a field code
// otherwise).
QString execWord(const QString& argument, bool program) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString part = argument;
    part.replace(QLatin1Char('%'), QStringLiteral("%%"));
    bool needsQuotes = part.isEmpty() || (program && part.contains(QLatin1Char('=')));
    for (const QChar c : part)
        needsQuotes = needsQuotes || reserved.contains(c);
    if (!needsQuotes)
        return part;
    QString quoted;
    for (const QChar c : part) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The Exec value of the words; with openCommand, "%1" (the file to open) becomes the field
// code "%f" in every word left unquoted: a field code inside quotes is not expanded.
QString execValue(const QStringList& programAndArguments, bool openCommand) {
    QStringList parts;
    // A launcher may look the program up before it expands "%%" (GLib does, and then refuses
    // the entry): a program whose path holds "%" is handed to env, which finds it after.
    if (programAndArguments.value(0).contains(QLatin1Char('%')))
        parts << QStringLiteral("env");
    for (const QString& argument : programAndArguments) {
        // Control characters go before the quoting: an argument of nothing else stays one, empty.
        QString part = execWord(withoutDroppedControls(argument), parts.isEmpty());
        if (openCommand && !part.startsWith(QLatin1Char('"')))
            part.replace(QStringLiteral("%%1"), QStringLiteral("%f"));
        parts << part;
    }
    // The result is a string value: its own backslashes are escaped once more.
    return desktopString(parts.join(QLatin1Char(' ')));
}

} // namespace

QList<ShellCommand> parseShellCommands(const QString& text) {
    QList<ShellCommand> commands;
    qsizetype i = 0;
    while ((i = text.indexOf(QLatin1Char('['), i)) >= 0) {
        ShellCommand command;
        ++i;
        while (i < text.size() && text[i] != QLatin1Char('(') && text[i] != QLatin1Char(']'))
            command.name += text[i++];
        command.name = command.name.trimmed();
        if (i < text.size() && text[i] == QLatin1Char('(')) {
            ++i;
            QString argument;
            bool quoted = false;
            for (; i < text.size(); ++i) {
                const QChar c = text[i];
                if (c == QLatin1Char('"'))
                    quoted = !quoted;
                if (!quoted && c == QLatin1Char(',')) {
                    command.arguments << withoutEnclosingQuotes(argument);
                    argument.clear();
                } else if (!quoted && c == QLatin1Char(')')) {
                    break;
                } else {
                    argument += c;
                }
            }
            command.arguments << withoutEnclosingQuotes(argument);
            i = text.indexOf(QLatin1Char(']'), i);
            if (i < 0)
                i = text.size();
        }
        commands.append(command);
    }
    return commands;
}

QString desktopFileName(const QString& text) {
    QString name;
    for (const QChar c : text.trimmed().toLower()) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
                           c == QLatin1Char('_');
        name += plain ? c : QLatin1Char('_');
    }
    return name.isEmpty() ? QStringLiteral("_") : name;
}

QString desktopString(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (!isDroppedControl(c))
            out += c;
    }
    return out;
}

QString desktopExec(const QStringList& programAndArguments) {
    return execValue(programAndArguments, false);
}

QStringList desktopExecWords(const QString& entry) {
    QString exec;
    for (const QString& line : entry.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Exec=")))
            exec = line.mid(5);
    // The string escapes first, then the quoting.
    QString value;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec[i] == QLatin1Char('\\') && i + 1 < exec.size()) {
            const QChar next = exec[++i];
            value += next == QLatin1Char('s')   ? QChar(u' ')
                     : next == QLatin1Char('t') ? QChar(u'\t')
                     : next == QLatin1Char('n') ? QChar(u'\n')
                     : next == QLatin1Char('r') ? QChar(u'\r')
                                                : next;
        } else {
            value += exec[i];
        }
    }
    QStringList words;
    QString word;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (quoted && c == QLatin1Char('\\') && i + 1 < value.size()) {
            word += value[++i];
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (any || !word.isEmpty())
                words << word.replace(QStringLiteral("%%"), QStringLiteral("%"));
            word.clear();
            any = false;
        } else {
            word += c;
        }
    }
    if (any || !word.isEmpty())
        words << word.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return words;
}

QString desktopEntryTarget(const QString& entry) {
    const QStringList words = desktopExecWords(entry);
    const QString first = words.value(0);
    return words.value(first == QLatin1String("env") || first == QLatin1String("xdg-open") ? 1 : 0);
}

QString xmlText(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair) {
            out += text.mid(i++, 2);
        } else if ((c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') && !QChar::isSurrogate(c) &&
                   c != 0xfffe && c != 0xffff) {
            out += QChar(c);
        }
    }
    return out.toHtmlEscaped();
}

DesktopFolders DesktopFolders::fromEnvironment() {
    DesktopFolders folders{qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("XDG_CONFIG_HOME")};
    if (folders.dataHome.isEmpty())
        folders.dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    if (folders.configHome.isEmpty())
        folders.configHome = QDir::homePath() + QStringLiteral("/.config");
    return folders;
}

QString hostPathOrText(const DriveMap& drives, const QString& text) {
    if (!looksLikeDosPath(text))
        return text;
    const QString host = drives.toHostPath(text);
    return host.isEmpty() ? text : host;
}

bool namesProgram(const QString& commandLine) {
    return !withoutDroppedControls(splitCommandLine(commandLine).value(0)).trimmed().isEmpty();
}

QStringList hostCommand(const DriveMap& drives, const QString& commandLine) {
    // A program path with blanks ("C:\MY APPS\PROG") is one word when it names a file.
    const auto namesFile = [&drives](const QString& part) {
        return looksLikeDosPath(part) && QFileInfo(hostPathOrText(drives, part)).isFile();
    };
    QStringList parts;
    for (const QString& part : splitProgramLine(commandLine, namesFile))
        parts << hostPathOrText(drives, part);
    return parts;
}

QString hostExecLine(const DriveMap& drives, const QString& commandLine, bool openCommand) {
    return execValue(hostCommand(drives, commandLine), openCommand);
}

DesktopMenuServer::DesktopMenuServer(const DriveMap& drives, DesktopFolders folders)
    : m_drives(drives), m_folders(std::move(folders)) {}

bool DesktopMenuServer::shellRunning() const {
    // A desktop session shows the menu; without one there is nothing to ask to exit either.
    return !qEnvironmentVariableIsEmpty("XDG_CURRENT_DESKTOP") ||
           !qEnvironmentVariableIsEmpty("DESKTOP_SESSION");
}

bool DesktopMenuServer::execute(const QString& commands) {
    m_written.clear();
    m_writtenIndex.clear();
    m_replaced.clear();
    m_createdFolders.clear();
    m_swept.clear();
    bool ok = true;
    for (const ShellCommand& command : parseShellCommands(commands)) {
        if (command.name.compare(QLatin1String("CreateGroup"), Qt::CaseInsensitive) == 0)
            ok = createGroup(command.arguments) && ok;
        else if (command.name.compare(QLatin1String("AddItem"), Qt::CaseInsensitive) == 0)
            ok = addItem(command.arguments) && ok;
    }
    return ok;
}

bool DesktopMenuServer::writeFile(const QString& path, const QByteArray& bytes) {
    // Below the user's own folders nothing is written through a link another user planted,
    // and the file itself replaces any link at its name.
    const QString home =
        path.startsWith(m_folders.dataHome + QLatin1Char('/')) ? m_folders.dataHome : m_folders.configHome;
    if (!untrustedLinkBelow(home, QFileInfo(path).path(), true).isEmpty())
        return false;
    const QString folder = QFileInfo(path).path();
    m_createdFolders << makeHostFoldersTelling(folder);
    // One listing of a folder for all its files: a save looking for its own left temporaries
    // lists the whole folder, which a group of thousands of items would list thousands of times.
    if (!m_swept.contains(folder)) {
        removeStaleSaveTemporaries(folder);
        m_swept.insert(folder);
    }
    const bool existed = QFileInfo::exists(path);
    if (saveAtomically(path, bytes, LinkAtName::Replace, LeftTemporaries::AlreadySwept))
        return false;
    m_written << path;
    m_writtenIndex.insert(path);
    if (existed)
        m_replaced.insert(path);
    return true;
}

bool DesktopMenuServer::createGroup(const QStringList& arguments) {
    m_group = arguments.value(0);
    if (m_group.isEmpty())
        return false;
    m_groupId = desktopFileName(m_group);
    const QString directoryFile = QLatin1String(Vendor) + m_groupId + QStringLiteral(".directory");
    const QByteArray directory =
        "[Desktop Entry]\nType=Directory\nName=" + desktopString(m_group).toUtf8() + "\nIcon=folder\n";
    // The merge file's names are XML text: escaped as such.
    const QByteArray menu = "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                            " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
                            "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>" +
                            xmlText(m_group).toUtf8() + "</Name>\n    <Directory>" + directoryFile.toUtf8() +
                            "</Directory>\n    <Include>\n      <Category>" +
                            groupCategory(m_groupId).toUtf8() +
                            "</Category>\n    </Include>\n  </Menu>\n</Menu>\n";
    return writeFile(m_folders.directories() + QLatin1Char('/') + directoryFile, directory) &&
           writeFile(m_folders.mergeFiles() + QLatin1Char('/') + QLatin1String(Vendor) + m_groupId +
                         QStringLiteral(".menu"),
                     menu);
}

bool DesktopMenuServer::addItem(const QStringList& arguments) {
    // AddItem(command line, name, icon file, icon index, x, y, default directory, ...).
    if (m_groupId.isEmpty() || !namesProgram(arguments.value(0)))
        return false;
    QStringList command = hostCommand(m_drives, arguments.value(0));
    const QFileInfo target(command.first());
    QString name = arguments.value(1);
    if (name.isEmpty())
        name = target.completeBaseName();
    // A document (README.TXT) opens with the desktop's handler, as the old shell opened an item
    // by its file's type.
    if (target.isFile() && !target.isExecutable())
        command.prepend(QStringLiteral("xdg-open"));
    QByteArray entry = "[Desktop Entry]\nType=Application\nName=" + desktopString(name).toUtf8() +
                       "\nExec=" + execValue(command, false).toUtf8() + "\n";
    const QString directory = arguments.value(6);
    if (!directory.isEmpty())
        entry += "Path=" + desktopString(hostPathOrText(m_drives, directory)).toUtf8() + "\n";
    entry += "Terminal=false\nCategories=Utility;" + groupCategory(m_groupId).toUtf8() + ";\n";
    // Two items whose names map alike both stay: the later one gets a number.
    const QString base = m_folders.applications() + QLatin1Char('/') + QLatin1String(Vendor) + m_groupId +
                         QLatin1Char('-') + desktopFileName(name);
    QString path = base + QStringLiteral(".desktop");
    for (int n = 2; m_writtenIndex.contains(path); ++n)
        path = base + QLatin1Char('-') + QString::number(n) + QStringLiteral(".desktop");
    return writeFile(path, entry);
}

} // namespace platform

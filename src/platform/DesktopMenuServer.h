// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shell server of a freedesktop host: each "[CreateGroup(name)]" becomes a submenu of the
// applications menu (a .directory file under $XDG_DATA_HOME/desktop-directories and a merge
// file under $XDG_CONFIG_HOME/menus/applications-merged), and each "[AddItem(command,name,...)]"
// after it a .desktop entry under $XDG_DATA_HOME/applications whose Exec line is the command
// with DOS paths turned into host paths. Entries carry a category of their own and the main
// category "Utility", so desktops that ignore submenus still list them. Files are written
// whether or not a desktop session runs; "[ExitProgman(1)]" asks nothing of the host.
//
// Names the host cannot use in a file name are mapped to "_", not refused; texts from the
// script never leave their line of the entry (line breaks and control characters are
// escaped), and the command is one program with its arguments, quoted for the Exec rules, so
// no shell ever reads it.

#include "platform/ShellServer.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace platform {

class DriveMap;

// A DOS path ("C:\\...") as a host path; any other text as it is.
QString hostPathOrText(const DriveMap& drives, const QString& text);

// One command of the text: its name ("CreateGroup") and its comma-separated arguments.
struct ShellCommand {
    QString name;
    QStringList arguments;
};
// "[A(x,y)][B]" -> {A: x, y}, {B}. Double quotes group an argument holding a comma.
QList<ShellCommand> parseShellCommands(const QString& text);

// A file-name part for a text: letters, digits, "-" and "_" kept, the rest "_", lower case.
QString desktopFileName(const QString& text);
// A string value of a desktop entry: backslash, line breaks and tabs escaped, other control
// characters dropped.
QString desktopString(const QString& text);
// An Exec value for a program and its arguments: each quoted where the entry rules need it.
QString desktopExec(const QStringList& programAndArguments);
// The words of a desktop entry's Exec value as the entry rules read them (string escapes
// first, then the quoting; "%%" read as "%"): the command a launcher starts.
QStringList desktopExecWords(const QString& entry);
// The file that command starts, or opens with "xdg-open", as the menu server writes it (an
// "env" before the program passed over); empty when the entry has no Exec line.
QString desktopEntryTarget(const QString& entry);
// Text for an XML file: characters XML cannot hold dropped, markup characters escaped.
QString xmlText(const QString& text);

// The user's freedesktop folders: $XDG_DATA_HOME and $XDG_CONFIG_HOME, or their defaults.
struct DesktopFolders {
    QString dataHome;
    QString configHome;
    static DesktopFolders fromEnvironment();

    // The menu folders the server writes into: entries, submenu directory files, merge files.
    QString applications() const { return dataHome + QStringLiteral("/applications"); }
    QString directories() const { return dataHome + QStringLiteral("/desktop-directories"); }
    QString mergeFiles() const { return configHome + QStringLiteral("/menus/applications-merged"); }
    QStringList menuFolders() const { return {applications(), directories(), mergeFiles()}; }
    // Where the stand-in registration editor puts its MIME packages and default handlers.
    QString mimePackages() const { return dataHome + QStringLiteral("/mime/packages"); }
    QString mimeAppsList() const { return configHome + QStringLiteral("/mimeapps.list"); }
};

// True when the command line's first word names a program: not empty, not only blanks or
// control characters (which an entry cannot hold).
bool namesProgram(const QString& commandLine);

// A command line of the old system as the host's program and arguments: split without a
// shell (a program path with blanks kept whole when it names a file), DOS paths turned into
// host paths.
QStringList hostCommand(const DriveMap& drives, const QString& commandLine);
// Its Exec value; with openCommand, "%1" (the file to open) becomes the entry's "%f".
QString hostExecLine(const DriveMap& drives, const QString& commandLine, bool openCommand = false);

class DesktopMenuServer : public ShellServer {
public:
    DesktopMenuServer(const DriveMap& drives, DesktopFolders folders);

    bool shellRunning() const override;
    bool initiate() override { return true; }
    bool execute(const QString& commands) override;
    void terminate(int) override {}

    // What the last execute wrote, host paths; of them, those that were there before.
    const QStringList& writtenFiles() const { return m_written; }
    const QSet<QString>& replacedFiles() const { return m_replaced; }
    // The folders it made for them, outermost first.
    const QStringList& createdFolders() const { return m_createdFolders; }

private:
    bool createGroup(const QStringList& arguments);
    bool addItem(const QStringList& arguments);
    bool writeFile(const QString& path, const QByteArray& bytes);

    const DriveMap& m_drives;
    DesktopFolders m_folders;
    QString m_group;   // the group items go to
    QString m_groupId; // its file-name part
    QStringList m_written;
    QSet<QString> m_writtenIndex; // m_written, for the check of a name taken
    QSet<QString> m_replaced;
    QStringList m_createdFolders;
    QSet<QString> m_swept; // folders whose left save temporaries are gone in this execute
};

} // namespace platform

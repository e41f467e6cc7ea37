// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Undoes what an installation record lists, newest entry first: temporaries a killed
// installation left go, installed files and menu files go when their SHA-256 still matches (a
// changed file is kept and reported), each INI value is put back where it still holds what the
// installation wrote; then the directories the installation made, once empty, and the record
// last. Where the record's own folders go too, the record first moves beside the topmost of
// them, so that a kill at any moment leaves a record that the next uninstall finishes from. A
// file that replaced an earlier one is kept: the earlier one has no backup, and a program that
// shares the newer one keeps working; but one that replaced a file this same record brought new
// is the installation's own and goes. A file a running program uses (executes, maps, or writes)
// stays while it runs, unless the user ends the program and asks to look again; the record then
// stays too, holding what is left, so that the next uninstall finishes the work. What the stand-in registration editor wrote is taken back
// the same way: its MIME packages and handler entries go, its REG.DAT keys and mimeapps.list
// defaults are put back, and the MIME database is rebuilt without its packages; a MIME folder
// the installation made goes whole once only what the rebuild generates is left in it. A merge
// by a registration program of the host cannot be taken back and is reported.
//
// An entry is acted on only where an installation could have written it: a file or INI file
// below a drive's folder or the record's own folder (a drive that maps the host's whole "/"
// confines nothing, so its paths count only inside the record's folder), a menu file in the
// desktop's menu folders, a stand-in editor's file in the MIME packages or applications folder,
// a REG.DAT key of C:\WINDOWS\REG.DAT, a default of the desktop's mimeapps.list, a directory
// where a file could be or on the way to one of those folders.
// Folders are judged as they really are, through every link. Any other entry is refused and
// reported: a record is text, and whoever wrote it must not choose what an uninstall touches.

#include "installer/record/InstallRecord.h"
#include "platform/DesktopMenuServer.h"
#include "platform/PathSafety.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform {
class DriveMap;
class InUseProbe;
class ProgramStarter;
} // namespace platform

namespace installer {

struct UninstallReport {
    QStringList removed;       // files and menu files
    QStringList restored;      // INI values ("C:\WINDOWS\A.INI [Section] Key"), REG.DAT keys, defaults
    QStringList directories;   // removed
    QStringList changed;       // kept: changed since the installation
    QStringList replaced;      // kept: they replaced an earlier file
    QStringList inUse;         // kept: a running program uses them ("C:\PROG\A.EXE, in use by ...")
    QStringList registrations; // merged, not undone
    QStringList failures;      // could not be removed or put back, with the reason
    QStringList refused;       // entries naming what this installation could not have written
    bool recordRemoved = false;

    // Everything undone as far as it can be: kept files that changed or replaced others are no
    // failure, files left in use are.
    bool complete() const { return failures.isEmpty() && refused.isEmpty() && inUse.isEmpty(); }
};

// Files a running program uses: how an uninstall finds them, and what it does with each.
enum class InUseChoice { Retry, Skip };
struct InUseCheck {
    platform::InUseProbe* probe = nullptr; // none: no file counts as in use
    // Asked for each file in use, with its path as the record names it and the program that uses
    // it (empty when not known); none: the file is kept, as unattended.
    std::function<InUseChoice(const QString& path, const QString& holder)> ask;
};

class Uninstaller {
public:
    // log receives one line per action as it is taken; starter, when given, rebuilds the MIME
    // database after a package is removed.
    Uninstaller(const platform::DriveMap& drives, std::function<void(const QString&)> log,
                platform::DesktopFolders menus = platform::DesktopFolders::fromEnvironment(),
                platform::ProgramStarter* starter = nullptr, InUseCheck inUse = {});

    // recordHostPath: the record; its entries have been parsed from it.
    UninstallReport run(const QString& recordHostPath, const QList<RecordEntry>& entries);

private:
    // Whether the installation that wrote the record at recordHostPath could have written the
    // entry's host path; a refusal is logged and reported.
    bool withinReach(const RecordEntry& entry, const QString& host, UninstallReport& report) const;
    void removeFile(const RecordEntry& entry, const QString& host, UninstallReport& report);
    // True (logged, reported and kept for the record) when a running program uses the file and
    // the user does not end it to look again.
    bool keptInUse(const RecordEntry& entry, const QString& host, UninstallReport& report);
    // Keeps the entry in the record for the next uninstall.
    void leftToDo(const RecordEntry& entry);
    void keptReplaced(const RecordEntry& entry, UninstallReport& report);
    void settleReplacedEntries(UninstallReport& report);
    // A temporary a killed installation left, where no process holds it.
    void removeTemporary(const RecordEntry& entry, UninstallReport& report);
    // Entries in a row (newest first) of the INI file at host.
    void restoreIni(const std::vector<const RecordEntry*>& run, const QString& host, UninstallReport& report);
    void restoreRegistryKey(const RecordEntry& entry, UninstallReport& report);
    void restoreDefaultApplication(const RecordEntry& entry, UninstallReport& report);
    // Logs and reports a value that is no longer what the installation wrote.
    void keptChanged(const QString& name, UninstallReport& report);
    // A setting whose value differs from the one installed: kept when it changed, told as put
    // back already when it is what it was before the installation (an uninstall that was stopped
    // put it back before its record could say so).
    void keptOrAlreadyBack(const RecordEntry& entry, const std::optional<QString>& current, const QString& name,
                           UninstallReport& report);
    // Saves what a put back left, or removes the file when the installation created it and
    // nothing else is in it; false (reported) on failure.
    bool savePutBack(const QString& name, const QString& host, const QByteArray& bytes, bool removeFile,
                     UninstallReport& report);
    void refreshMimeDatabases(const QStringList& packageFolders);
    void removeDirectory(const RecordEntry& entry, UninstallReport& report);
    // What the record still has to undo after this run: the files left in use and the directories.
    void keepRecordOfWhatIsLeft(const QString& recordHostPath, const QList<RecordEntry>& entries,
                                UninstallReport& report);
    // The folders the installation made that hold the record and nothing else, innermost first.
    QStringList foldersHoldingRecord(const QString& recordHostPath, const QList<RecordEntry>& entries,
                                     UninstallReport& report);
    void removeRecord(const QString& recordHostPath, const QStringList& holding, UninstallReport& report);

    const platform::DriveMap& m_drives;
    std::function<void(const QString&)> m_log;
    platform::DesktopFolders m_menus;
    QStringList m_fileFolders; // where files, INI files and directories may be
    platform::ProgramStarter* m_starter;
    InUseCheck m_inUse;
    QSet<QString> m_broughtNew;     // paths (case folded) the record names as brought new
    // What a later uninstall is left to do, newest first: the files kept in use and the entries
    // whose undo failed (an INI file a running program writes among them).
    QList<RecordEntry> m_left;
    // Desktop entries that replaced earlier ones, settled once the files are gone.
    QList<RecordEntry> m_replacedEntries;
};

// Where an uninstall puts the record while it removes folder, the topmost that holds it:
// "<parent>/.<folder name>.uninstalling.<record name>".
QString parkedRecordPath(const QString& folder, const QString& recordName);

// The summary's lines, the last the outcome.
QStringList summaryLines(const UninstallReport& report);

// install --uninstall: destination is the destination directory (a DOS path, or a host path)
// holding INSTALL.LOG, or the record file itself; where a killed uninstall moved the record
// away from its folders, it is found there. Every line goes to log. True when all of the
// record was undone as far as it can be (kept files are reported, not failures; files left in
// use are). A record that another user could have written (see recordDistrust) is refused whole.
bool uninstallFrom(const platform::DriveMap& drives, const QString& destination,
                   const std::function<void(const QString&)>& log,
                   const platform::PathInspector& inspector = platform::hostInspector(),
                   const InUseCheck& inUse = {});

} // namespace installer

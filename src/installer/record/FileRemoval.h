// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files and directories an uninstall takes away: temporaries a killed installation left,
// installed, menu and MIME files while their SHA-256 still matches (a changed file is kept), and
// the installation's directories once empty. A file that replaced an earlier one is kept, unless
// it replaced one this same record brought new; a desktop entry that replaced an earlier one goes
// once what it starts is gone. A file a running program uses stays while it runs, unless the
// user ends the program and asks to look again.

#include "installer/record/InUseCheck.h"
#include "installer/record/InstallRecord.h"
#include "platform/DesktopMenuServer.h"

#include <QList>
#include <QSet>
#include <QString>

namespace platform {
class DriveMap;
}

namespace installer {

class UndoJournal;

class FileRemoval {
public:
    // entries: the whole record, for what it brought new.
    FileRemoval(const platform::DriveMap& drives, const platform::DesktopFolders& menus,
                const InUseCheck& inUse, UndoJournal& journal, const QList<RecordEntry>& entries);

    // A temporary a killed installation left, where no process holds it.
    void removeTemporary(const RecordEntry& entry);
    void removeFile(const RecordEntry& entry, const QString& host);
    // The desktop entries that replaced earlier ones, once the files are gone.
    void settleReplacedEntries();
    void removeDirectory(const RecordEntry& entry);

private:
    // True (logged, reported and kept for the record) when a running program uses the file and
    // the user does not end it to look again.
    bool keptInUse(const RecordEntry& entry, const QString& host);
    void keptReplaced(const RecordEntry& entry);

    const platform::DriveMap& m_drives;
    const platform::DesktopFolders& m_menus;
    const InUseCheck& m_inUse;
    UndoJournal& m_journal;
    QSet<QString> m_broughtNew; // paths (case folded) the record names as brought new
    // Desktop entries that replaced earlier ones, settled once the files are gone.
    QList<RecordEntry> m_replacedEntries;
};

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings an uninstall puts back: INI values, REG.DAT keys and mimeapps.list defaults, each
// where it still holds what the installation wrote; one that changed since is kept and
// reported, one that is as before the installation already is told as put back. The values of
// an INI file a running program writes wait in the record for the next uninstall.

#include "installer/record/InUseCheck.h"
#include "installer/record/InstallRecord.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
class DriveMap;
}

namespace installer {

class UndoJournal;

class SettingsRestore {
public:
    SettingsRestore(const platform::DriveMap& drives, const InUseCheck& inUse, UndoJournal& journal);

    // Entries in a row (newest first) of the INI file at host.
    void restoreIni(const std::vector<const RecordEntry*>& run, const QString& host);
    void restoreRegistryKey(const RecordEntry& entry);
    void restoreDefaultApplication(const RecordEntry& entry);

private:
    // A setting whose value differs from the one installed: kept when it changed, told as put
    // back already when it is what it was before the installation (an uninstall that was stopped
    // put it back before its record could say so).
    void keptOrAlreadyBack(const RecordEntry& entry, const std::optional<QString>& current,
                           const QString& name);
    // Saves what a put back left, or removes the file when the installation created it and
    // nothing else is in it; false (reported) on failure.
    bool savePutBack(const QString& name, const QString& host, const QByteArray& bytes, bool removeFile);

    const platform::DriveMap& m_drives;
    const InUseCheck& m_inUse;
    UndoJournal& m_journal;
};

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The [IniModifications] entries that follow one another into one INI file, gathered and written
// as one update of the profile service: the file is read and rewritten once for the run rather
// than once an entry (2,000 entries into one file were 2,000 rewrites of a growing file). Each
// change is worked out, as its own write would have found and left the file, against the file
// as it is with the entries before it applied.

#include "installer/core/InstallRecorder.h"
#include "platform/ProfileFile.h"

#include <optional>
#include <vector>

namespace installer {

// What writing value to section/key would change in a file as it is (exists: the file is there):
// no file, a value there before, only the section, or nothing of it. value is the one asked for.
IniChange iniChangeInto(const platform::ProfileDocument& file, bool exists, const QString& dosPath,
                        const QString& section, const QString& key, const QString& value);

class IniWriteRun {
public:
    // The run into the file at hostPath (dosPath as the run's first entry names it), found as it
    // is on disk now.
    IniWriteRun(const QString& hostPath, QString dosPath);

    const QString& hostPath() const { return m_profile.path(); }
    const QString& dosPath() const { return m_dosPath; }
    bool isEmpty() const { return m_writes.empty(); }

    // Gathers one entry (whose names the profile service can store); dosPath names the file in
    // the record.
    void add(const QString& dosPath, const QString& section, const QString& key, const QString& value);
    // Writes what was gathered, all or nothing; on success, changes() holds what each entry did.
    std::optional<platform::ProfileError> write() const;
    const std::vector<IniChange>& changes() const { return m_changes; }

private:
    platform::ProfileFile m_profile;
    QString m_dosPath;
    platform::ProfileDocument m_working; // the file with the gathered entries applied
    bool m_exists;                       // the file is there, or the gathered entries make it
    std::vector<platform::ProfileWrite> m_writes;
    std::vector<IniChange> m_changes;
};

} // namespace installer

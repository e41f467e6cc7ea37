// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The initialization process: each [IniModifications] entry "(file,section,entry,value)" whose
// option mask passes is written with the profile service. A bare file name lands in the
// Windows directory, a DOS path is mapped to the host; an empty entry or value is written as
// empty text. A write that fails shows 422 with its reason and stops the process; so does a file
// that a running program holds open for writing, as the new file renamed into its place would
// take the program's later writes away.

#include "installer/core/InstallProcess.h"
#include "installer/integration/IniWriteRun.h"
#include "installer/integration/ProcessContext.h"

#include <optional>

namespace platform {
class DriveMap;
class InUseProbe;
class ProfileFile;
} // namespace platform

namespace installer {

// The DOS path of an INI file as the script names it (a bare name lands in the Windows
// directory), and its host path: empty when the name climbs above its drive's root
// ("..\..\..\WIN.INI" from C:\PROG) or its way below the root passes a symbolic link that
// another user made.
QString iniDosPath(const QString& file, const platform::DriveMap& drives);
QString iniHostPath(const QString& file, const platform::DriveMap& drives);

class InitializationProcess : public InstallProcess {
public:
    // inUse: none, no file counts as in use.
    InitializationProcess(const ProcessContext& context, const platform::DriveMap& drives,
                          platform::InUseProbe* inUse = nullptr);
    void run() override;

private:
    void showEntry(const QStringList& fields);
    // Writes the run's entries and tells the recorder of them; false (422 shown, the process
    // stopped) when the file cannot be written.
    bool writeRun(std::optional<IniWriteRun>& run, const QString& scriptName);
    // Writes the run's file: empty when it is written, else why it is not.
    QString writtenOrWhyNot(const IniWriteRun& run) const;
    // The value the entry's write replaces, for the record.
    IniChange changeOf(const QStringList& fields, const platform::ProfileFile& profile) const;

    ProcessContext m_context;
    const platform::DriveMap& m_drives;
    platform::InUseProbe* m_inUse;
};

} // namespace installer

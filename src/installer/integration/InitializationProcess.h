#pragma once
// The initialization process: each [IniModifications] entry "(file,section,entry,value)" whose
// option mask passes is written with the profile service. A bare file name lands in the
// Windows directory, a DOS path is mapped to the host; an empty entry or value is written as
// empty text. A write that fails shows 422 and stops the process.

#include "installer/core/InstallProcess.h"
#include "installer/core/InstallerEnvironment.h"
#include "installer/core/InstallerUi.h"
#include "installer/core/MessagePump.h"
#include "installer/script/ScriptConventions.h"

namespace platform {
class DriveMap;
}

namespace installer {

// The host path of an INI file as the script names it.
QString iniHostPath(const QString& file, const platform::DriveMap& drives);

class InitializationProcess : public InstallProcess {
public:
    InitializationProcess(InstallerEnvironment& environment, const ScriptConventions& script, InstallerUi& ui,
                          MessagePump& pump, const platform::DriveMap& drives);
    void run() override;

private:
    void showEntry(const QStringList& fields);

    InstallerEnvironment& m_environment;
    const ScriptConventions& m_script;
    InstallerUi& m_ui;
    MessagePump& m_pump;
    const platform::DriveMap& m_drives;
};

} // namespace installer

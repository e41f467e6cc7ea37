// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes sure an installation directory exists, asking first when told to, and makes it the
// current directory of its drive. The copy engine uses it for every destination directory.
// A directory whose way below its drive's folder passes a symbolic link that another user made
// is refused (423): nothing is made or written through what someone else planted.

#include "installer/core/InstallRecorder.h"
#include "installer/core/InstallerUi.h"
#include "installer/script/ContinueFlag.h"

#include <QString>

namespace platform {
class DriveMap;
}

namespace installer {

enum class AskFirst { Yes, No };

// What becomes of a missing directory: it is made; or, in debug mode, it counts as made; or, in a
// dry run, it counts as made once the checks that only read (a drive that is not ready, a
// planted link) have passed as in a real run, so that the dry run stops where that run would.
enum class DirectoryWrites { Made, DebugMode, DryRun };

class DirectoryCreator {
public:
    // Each level created is told to the recorder, outermost first; without writes the directory
    // that would be made.
    DirectoryCreator(platform::DriveMap& drives, InstallerUi& ui, const ContinueFlag& flag,
                     DirectoryWrites writes, InstallRecorder& recorder = InstallRecorder::none());

    // Success is the continue flag's value. Fails when the user declines to create it (632,
    // with ask) or a level cannot be created or entered, or lies behind a planted link (423),
    // the drive not being ready included: nothing is made on a drive whose folder is missing
    // or, removable, empty.
    bool EnsureDirectory(const QString& path, AskFirst ask);

private:
    bool exists(const QString& dosPath) const;
    // True, with the failure shown, when a level of dir is a file: no folder can be made there.
    bool fileInTheWay(const QString& dir);
    void create(const QString& dosPath);
    // True, with the failure shown, when the way to dir passes a link another user made.
    bool behindPlantedLink(const QString& dir);
    // Makes dir the current directory of its drive; the continue flag's value.
    bool enter(const QString& dir);

    platform::DriveMap& m_drives;
    InstallerUi& m_ui;
    const ContinueFlag& m_flag;
    bool m_debugMode;   // nothing is made
    bool m_checksDrive; // a drive that is not ready and a planted link stop it
    InstallRecorder& m_recorder;
};

} // namespace installer

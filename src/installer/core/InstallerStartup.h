// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The part of the installer's start-up that needs no window: one instance per user, the
// system check, the source directory, the temporary copies of the script, the help file and
// the pictures, and the [Basic] settings and window title. The window steps (fonts, desktop
// and main window) follow in the program's main().

#include "installer/core/InstallerEnvironment.h"
#include "installer/core/InstallerUi.h"
#include "installer/core/TemporaryCopies.h"

#include <QString>

namespace platform {
class DriveMap;
class InstanceLock;
} // namespace platform

namespace installer {

// Windows and DOS versions as major x 256 + minor.
struct SystemVersion {
    int windows = 0;
    int dos = 0;
};

// What the host reports: a system the installer's check lets through.
constexpr SystemVersion HostSystemVersion{3 * 256 + 10, 6 * 256 + 22};

// Windows 3.10 and DOS 3.30 or later.
bool systemVersionSufficient(SystemVersion version);

// True when the file begins (after a byte-order mark and white space) as an HTML document.
bool looksLikeHtml(const QString& hostPath);

// The instance check alone (402 when another installer runs), so that nothing another run
// owns, such as its log, is touched before it; InstallerStartup::run repeats it at no cost.
bool claimInstance(platform::InstanceLock& lock, InstallerUi& ui);

class InstallerStartup {
public:
    InstallerStartup(platform::InstanceLock& lock, platform::DriveMap& drives, TemporaryCopies& copies,
                     InstallerUi& ui);

    // commandLine: the program's argument (a DOS or host path, may be empty); programPath: the
    // program's own DOS file name, used when there is no argument. Fills the environment and
    // returns true, or reports the failure (402, 428, 405/403/404 for the script) and returns
    // false. The wait window is started here and advanced after each step. A help file that
    // is not HTML counts as no help file.
    bool run(InstallerEnvironment& environment, const QString& commandLine, const QString& programPath,
             SystemVersion version = HostSystemVersion);

private:
    void readBasic(InstallerEnvironment& environment);
    void copyPictures(InstallerEnvironment& environment, int count);

    platform::InstanceLock& m_lock;
    platform::DriveMap& m_drives;
    TemporaryCopies& m_copies;
    InstallerUi& m_ui;
};

} // namespace installer

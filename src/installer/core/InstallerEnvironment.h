// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The environment start-up prepares and the whole installer reads: where the script and its
// companion copies are, the [Basic] settings, and the installation's state.

#include "installer/core/UnattendedDisks.h"
#include "installer/script/InstallState.h"

#include <QString>
#include <QStringList>

namespace installer {

// [Basic] ShowDesktop, split into its eight fields at start-up.
struct DesktopSettings {
    int style = 0; // 0: no desktop window; 1-3 stretched; other: centred at its own size
    QString caption;
    QString fontFace;
    int fontPoints = 0;
    bool bold = false;
    bool italic = false;
    bool hasFont = false; // caption, face and size all given
    bool centred = false;
    bool white = true; // caption in white unless field 8 begins with "1"
};

// A picture of the copy's picture show: the copy start-up made of it, and its name on the disk,
// which messages about it give.
struct PictureCopy {
    QString copy; // host path
    QString name; // DOS path
};

struct InstallerEnvironment {
    InstallState state;
    QString scriptCopy;        // host path of the temporary copy of install.inf
    QString helpCopy;          // host path of the copy of install.hlp; empty without help
    QList<PictureCopy> pictureCopies; // their number is the picture count
    bool debugMode = false;
    bool unattended = false; // install --silent: no person answers questions
    bool dryRun = false;     // install --silent --dry-run: the debug mode's walk, writing nothing at all
    QList<DiskFolder> diskFolders; // unattended: the folders of disks the command line names
    // Unattended: why RunProgram is not started (no --run-after, no display); empty: it is.
    QString notStartedBecause;
    bool helpAvailable = false;
    int buttonWidth = 45; // points: 45 + [Basic] ExtraButtonWidth
    QString windowTitle;  // [MainWindow] WindowTitleText, expanded, 64 characters at most
    DesktopSettings desktop;

    int pictureCount() const { return int(pictureCopies.size()); }
};

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main window's Install command does, and the disk-space figures it shows while the
// destination is typed. The flow validates the destination, checks the space, makes sure the
// directory exists, then runs the processes behind the status dialog and ends either with the
// completion (the installer then ends) or with the abort notice and the main window back for
// another try. Windows call it; it never touches a widget.

#include "installer/core/DirectoryCreator.h"
#include "installer/core/DiskSpace.h"
#include "installer/core/InstallProcess.h"
#include "installer/core/InstallerEnvironment.h"
#include "installer/core/InstallerUi.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace installer {

// The processes in the order the flow runs them.
struct InstallProcesses {
    InstallProcess& copy;
    InstallProcess& registration;
    InstallProcess& initialization;
    InstallProcess& shell;
    // The completion notice and the run after install.
    InstallProcess& completion;
};

enum class InstallOutcome {
    Refused,   // stopped before anything ran (412, 621, 632, 423, or unusable characters)
    Completed, // every process ran: the installer ends
    Aborted,   // a process failed or was cancelled: the main window is back
};

// The source and destination fields hold at most this many characters.
constexpr int MaxDirectoryLength = 66;

// What a directory field holds once the text is put in it: its first 66 characters, in
// upper case. The unattended run takes StartDestDir through it as the window does.
QString directoryFieldText(const QString& text);

struct SpaceFigures {
    bool valid = false; // the destination begins with a drive letter, ":" and "\"
    std::int64_t requiredKb = 0;
    std::int64_t freeKb = 0;
};

// The text a space figure is shown as: the number, or "- - - - -" without a valid destination.
QString figureText(const SpaceFigures& figures, std::int64_t SpaceFigures::*which);

// True for "X:\..." with X a letter.
bool hasDriveAndRoot(const QString& path);
// The first character that the host cannot use in a path, if any: control characters, and
// < > " / | ? * and a ":" anywhere but after the drive letter.
std::optional<QChar> unusableCharacter(const QString& path);
// The path as DOS names its folders: each name loses its trailing blanks and dots, so that
// "C:\MY APP \" and "C:\APP." are the folders C:\MY APP\ and C:\APP; "." and a name left
// empty go, ".." takes the folder before it (never past the root).
QString dosFolderNames(const QString& path);
// How message 430 names such a character: itself when it can be seen, else "character 9".
QString characterName(QChar c);

enum class UnknownFreeSpace { Reported, LeftToInstall };

class InstallFlow {
public:
    InstallFlow(InstallerEnvironment& environment, DiskSpace& space, DirectoryCreator& directories,
                InstallerUi& ui, const InstallProcesses& processes);

    // After an option or mask change and after each change of the destination field. A free
    // space the host cannot tell is reported there (413) in the window; the unattended run
    // leaves it to Install, which asks again, so that its log says it once.
    SpaceFigures recomputeDiskSpace(const QString& destinationText, const QString& optionString,
                                    UnknownFreeSpace unknown);

    // The Install command. sourceText is the source field when it is shown.
    InstallOutcome install(const std::optional<QString>& sourceText, const QString& destinationText,
                           const QString& optionString);

private:
    bool validDestination(const QString& destination);
    bool enoughSpace(const QString& destination);
    void runProcesses();

    InstallerEnvironment& m_env;
    DiskSpace& m_space;
    DirectoryCreator& m_directories;
    InstallerUi& m_ui;
    InstallProcesses m_processes;
    std::int64_t m_freeKb = 0; // of the drive recorded last
    QString m_freeFolder;      // the host folder m_freeKb was asked of
};

// The ending of a completed installation when there is nothing to run afterwards: "Completed"
// in the status dialog and the notice 612.
class CompletionNotice : public InstallProcess {
public:
    explicit CompletionNotice(InstallerUi& ui) : m_ui(ui) {}
    void run() override;

private:
    InstallerUi& m_ui;
};

} // namespace installer

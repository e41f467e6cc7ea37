// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer's command line: `install [--silent [--dry-run] [--run-after]
// [--disk LABEL=PATH]...] [--log FILE] [--dest DIR] [--options 0101] [SOURCE]`, `install --uninstall DEST
// [--silent] [--log FILE]`, `install --check [--format=gcc] [--disk LABEL=PATH]... [SOURCE]`, plus
// --help and --version. Parsing never ends the program; the caller prints and
// exits, so every mistake leaves with the same code and one line.

#include "installer/core/UnattendedDisks.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace installer {

// Exit codes of the program.
constexpr int ExitCompleted = 0;
constexpr int ExitNotCompleted = 1;
constexpr int ExitUsage = 2;

struct InstallerArguments {
    bool silent = false;
    bool dryRun = false;     // go through the installation, writing nothing
    bool runAfter = false;   // unattended: start the script's RunProgram (with a display)
    QList<DiskFolder> disks; // --disk LABEL=PATH, the path as given (DOS or host)
    QString uninstall;       // the destination (or record) to uninstall; empty: install
    QString log;
    std::optional<QString> destination;
    QString options;
    QString source;
    bool check = false;      // list the set's script faults instead of installing
    bool gccFormat = false;  // with check: "FILE:LINE: error: ..." lines
};

struct CommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    InstallerArguments arguments; // for Run
    QString error;                // for UsageError: one line naming the mistake and --help
};

// arguments[0] is the program's name, as in argv.
CommandLine parseCommandLine(const QStringList& arguments);
// The one line a mistake on the command line is told in, naming it and --help.
QString usageErrorLine(QString message);

// The name the user typed to start the program, which its usage lines show: the wrapper on
// PATH passes its own (the program file lives elsewhere, under another name), else the last
// part of argv[0].
QString invokedName(const QString& argumentZero, const QString& fromWrapper);

// The texts --help and --version print (standard output, exit 0). Need a QCoreApplication.
// The help's usage lines name the program as invoked, one line for each way of running it.
QString commandLineHelp(const QString& invokedAs);
QString versionText();

} // namespace installer

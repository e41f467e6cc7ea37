// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the command-line programs share: how a path argument is read, how the end of their
// output is checked, and their answers to --version and --help.

#include "platform/DriveMap.h"

#include <QCommandLineParser>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// True when the argument starts with a drive letter and ":" ("C:\KALVORA\RUNLOG.TXT").
bool IsDosPathArgument(const QString& argument);
// A DOS path under the drive root, anything else a path of this host made absolute; empty when
// a DOS path's drive is not mapped. A host path keeps every byte of its name (HostBytes.h).
QString HostPathOfArgument(const QString& argument, const DriveMap& drives);

// True for help (the option addHelpOption returned) and for --help-all, which the parser lists
// beside it: no Qt option means anything to these programs, so both ask for the same help.
bool IsHelpAsked(const QCommandLineParser& parser, const QCommandLineOption& help);

// Status 0 when everything was written and flushed; else "PROGRAM: the output cannot be
// written: REASON" on err and status 1, for output cut short by a full disk or a closed pipe
// must not pass for the whole.
int FinishCommandOutput(const QString& program, QIODevice& out, QIODevice& err, bool written);

// The arguments as the program got them, the program's name first; bytes that are no UTF-8 are
// kept as StringFromHostBytes keeps them, so that a file named by them can be opened.
QStringList ArgumentList(int argc, char** argv);

// "PROGRAM 3.0": what each of Kalvora's programs prints for --version.
QString VersionLine(const QString& program);

// For a program with windows and no arguments of its own: the text to print instead of opening
// a window when an argument is -h, --help or --version (help first), nothing otherwise, so that
// the toolkit's own options (-platform, -style ...) still reach it.
std::optional<QString> HelpOrVersionAnswer(const QStringList& arguments, const QString& program,
                                           const QString& help);

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the command-line programs share: how a path argument is read and how the end of their
// output is checked.

#include "platform/DriveMap.h"

#include <QCommandLineParser>
#include <QIODevice>
#include <QString>

namespace platform {

// True when the argument starts with a drive letter and ":" ("C:\KALVORA\RUNLOG.TXT").
bool IsDosPathArgument(const QString& argument);
// A DOS path under the drive root, anything else a path of this host made absolute; empty when
// a DOS path's drive is not mapped.
QString HostPathOfArgument(const QString& argument, const DriveMap& drives);

// True for help (the option addHelpOption returned) and for --help-all, which the parser lists
// beside it: no Qt option means anything to these programs, so both ask for the same help.
bool IsHelpAsked(const QCommandLineParser& parser, const QCommandLineOption& help);

// Status 0 when everything was written and flushed; else "PROGRAM: the output cannot be
// written: REASON" on err and status 1, for output cut short by a full disk or a closed pipe
// must not pass for the whole.
int FinishCommandOutput(const QString& program, QIODevice& out, QIODevice& err, bool written);

} // namespace platform

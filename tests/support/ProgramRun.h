// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program the tests run as a process of its own, waited for to its end.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>

namespace testsupport {

struct ProgramRun {
    int exitCode = -1; // -1 when it did not end within a minute (it is killed), -2 when it crashed
    QString out;
    QString err;
};

// Waits for the started process to end and collects its exit code and output.
ProgramRun finishProgram(QProcess& process);

// Runs the program with arguments of any bytes, as a shell passes them (QProcess would take
// them as UTF-8 text), in the folder of that name when one is given, and waits for its end.
ProgramRun runWithArgumentBytes(const QString& program, const QList<QByteArray>& arguments,
                                const QByteArray& folder = {});

} // namespace testsupport

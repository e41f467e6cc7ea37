// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program starter that starts nothing: it records each command line (or argument list) and
// hands back a program that has already ended with the given code, or fails with the given DOS code.

#include "platform/ProgramStarter.h"

#include <QStringList>

namespace testsupport {

class EndedProgram : public platform::RunningProgram {
public:
    explicit EndedProgram(int exitCode) : m_exitCode(exitCode) {}
    bool isRunning() override { return false; }
    std::optional<int> waitForExit(int) override { return m_exitCode; }

private:
    int m_exitCode;
};

class RecordingProgramStarter : public platform::ProgramStarter {
public:
    platform::StartResult start(const QString& commandLine) override {
        commandLines.append(commandLine);
        return started(platform::splitCommandLine(commandLine).value(0));
    }
    platform::StartResult startWithArguments(const QString& program, const QStringList& arguments) override {
        argumentLists.append(QStringList{program} + arguments);
        return started(program);
    }

    QStringList commandLines;
    QList<QStringList> argumentLists; // the program, then its arguments
    int failWith = 0;            // a DOS code makes every start fail
    QStringList missingPrograms; // programs not found (DOS code 2), as the command names them
    int exitCode = 0;

private:
    platform::StartResult started(const QString& program) const {
        if (failWith != 0)
            return {nullptr, failWith};
        if (missingPrograms.contains(program, Qt::CaseInsensitive))
            return {nullptr, 2};
        return {std::make_unique<EndedProgram>(exitCode)};
    }
};

} // namespace testsupport

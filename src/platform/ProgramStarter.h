// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting programs as the old system's program start did, without a shell: the command line
// is split into the program and its arguments (blanks separate them; double quotes group), so
// no text from a script or a user can make a command of its own. A bare program name is looked
// for in the Windows directory, then the program's own folder, then each folder of PATH; a
// name with a drive or a backslash is a DOS path, one with a slash a host path. ".EXE" is
// optional and case is ignored ("REGEDIT.EXE" finds "regedit"). The caller gets a handle to
// wait on.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class DriveMap;

class RunningProgram {
public:
    virtual ~RunningProgram() = default;
    virtual bool isRunning() = 0;
    // The exit code once the program has ended within the time (a signal counts as 128 + its
    // number); nothing while it still runs.
    virtual std::optional<int> waitForExit(int milliseconds) = 0;
};

struct StartResult {
    std::unique_ptr<RunningProgram> program;
    int error = 0; // DOS code when program is null: 2 when no such program was found
};

// "prog a \"b c\"" -> {"prog", "a", "b c"}.
QStringList splitCommandLine(const QString& commandLine);

// A command line whose program path may hold blanks, read as later versions of the old system
// read one: unless it starts with a quote, the program is the longest leading part ending at a
// blank (or the line's end) that isProgram accepts, and the rest is split as above; without
// such a part the whole line is. DOS names never held blanks, so no older line reads otherwise.
// "C:\MY APPS\RUN x" -> {"C:\MY APPS\RUN", "x"} when that program exists.
QStringList splitProgramLine(const QString& commandLine,
                             const std::function<bool(const QString&)>& isProgram);

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    virtual StartResult start(const QString& commandLine) = 0;
    // The program (found as above) with its arguments as they are: nothing in them is split or
    // read as a quote, so a path may hold any character.
    virtual StartResult startWithArguments(const QString& program, const QStringList& arguments) = 0;
};

class HostProgramStarter : public ProgramStarter {
public:
    // programFolder: the host folder of the running program; searchPath: PATH's value.
    HostProgramStarter(const DriveMap& drives, QString programFolder, QString searchPath);
    StartResult start(const QString& commandLine) override;
    StartResult startWithArguments(const QString& program, const QStringList& arguments) override;
    // The host path of the executable a program name stands for.
    std::optional<QString> findProgram(const QString& name) const;

private:
    const DriveMap& m_drives;
    QString m_programFolder;
    QStringList m_searchPath;
};

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramStarter.h"

#include "platform/DriveMap.h"
#include "platform/FileService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Turns a command line into a running child process without a shell. The line is cut into a
// program and its arguments, with the program search itself deciding where an unquoted path ends;
// the name is then looked up again, and the file found is spawned. What comes back is a handle
// around the pid, which polls for the exit status and keeps it, or a DOS error code with no
// handle.
extern char** environ;

namespace platform {

namespace {

constexpr int PollMilliseconds = 10;

class HostProgram : public RunningProgram {
public:
    explicit HostProgram(pid_t pid) : m_pid(pid) {}

    bool isRunning() override { return !reap(); }

    std::optional<int> waitForExit(int milliseconds) override {
        // The time counted is the sum of the sleeps, so the real wait may run a little longer. The
        // status is tested before the limit: 0 polls once and returns, 25 polls at 0, 10, 20 and
        // 30.
        for (int waited = 0;; waited += PollMilliseconds) {
            if (reap())
                return m_exitCode;
            if (waited >= milliseconds)
                return std::nullopt;
            QThread::msleep(PollMilliseconds);
        }
    }

private:
    // True once the program has ended (its status is then kept).
    bool reap() {
        // The system hands out a child's status only once; another waitpid would fail or could
        // meet a later child given the same pid.
        if (m_exitCode)
            return true;
        int status = 0;
        const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
        if (r == 0)
            return false;
        // No status can be had for this pid, so -1 is kept as the result and a waiting caller does
        // not go on polling.
        if (r < 0)
            m_exitCode = -1;
        else
            m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }

    pid_t m_pid;
    std::optional<int> m_exitCode;
};

bool isProgram(const QFileInfo& info) {
    // Folders usually carry the execute bit too, so that bit alone would not do.
    return info.isFile() && info.isExecutable();
}

// The names a program name may be stored under: as given, and with ".EXE" added or taken off.
QStringList candidateNames(const QString& name) {
    static const QString exe = QStringLiteral(".exe");
    if (name.endsWith(exe, Qt::CaseInsensitive))
        return {name, name.left(name.size() - exe.size())};
    return {name, name + exe};
}

std::optional<QString> findInFolder(const QString& folder, const QString& name) {
    // QDir takes an empty path as the current directory, which would then be searched.
    if (folder.isEmpty())
        return std::nullopt;
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Candidates form the outer loop, so the name as given wins over the one with ".exe" added or
    // removed, whatever order the folder lists them in.
    for (const QString& candidate : candidateNames(name)) {
        for (const QString& entry : entries) {
            if (entry.compare(candidate, Qt::CaseInsensitive) == 0 &&
                isProgram(QFileInfo(dir.filePath(entry))))
                return dir.filePath(entry);
        }
    }
    return std::nullopt;
}

} // namespace

QStringList splitCommandLine(const QString& commandLine) {
    QStringList parts;
    QString current;
    bool quoted = false;
    // Set by a quote as well as by a character, so "" gives an empty argument while a run of
    // blanks gives none.
    bool inPart = false;
    for (const QChar c : commandLine) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inPart = true;
        } else if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inPart)
                parts.append(current);
            current.clear();
            inPart = false;
        } else {
            current += c;
            inPart = true;
        }
    }
    // The last part has no blank after it; an unclosed quote also ends here, with the rest of the
    // line in one part.
    if (inPart)
        parts.append(current);
    return parts;
}

QStringList splitProgramLine(const QString& commandLine,
                             const std::function<bool(const QString&)>& isProgram) {
    const QString line = commandLine.trimmed();
    if (!line.startsWith(QLatin1Char('"'))) {
        // Tries the longest part first. "C:\MY APPS\RUN x" is tested whole, then as "C:\MY
        // APPS\RUN"; if neither is accepted, "C:\MY" has no blank left and ends the loop.
        for (qsizetype end = line.size(); end > 0; end = line.lastIndexOf(QLatin1Char(' '), end - 1)) {
            const QString program = line.left(end).trimmed();
            // A part without a blank reads alike either way.
            if (!program.contains(QLatin1Char(' ')))
                break;
            if (isProgram(program))
                return QStringList{program} + splitCommandLine(line.mid(end));
        }
    }
    return splitCommandLine(line);
}

HostProgramStarter::HostProgramStarter(const DriveMap& drives, QString programFolder, QString searchPath)
    : m_drives(drives), m_programFolder(std::move(programFolder)),
      m_searchPath(searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {}

std::optional<QString> HostProgramStarter::findProgram(const QString& name) const {
    if (name.isEmpty())
        return std::nullopt;
    const bool dosPath = name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':'));
    if (dosPath || name.contains(QLatin1Char('/'))) {
        // A name with a path is looked for in that one folder only, still without regard to case
        // and with ".exe" optional.
        const QFileInfo host(dosPath ? m_drives.toHostPath(name) : name);
        return findInFolder(host.path(), host.fileName());
    }
    QStringList folders{m_drives.toHostPath(m_drives.windowsDirectory()), m_programFolder};
    folders += m_searchPath;
    for (const QString& folder : folders) {
        if (auto found = findInFolder(folder, name))
            return found;
    }
    return std::nullopt;
}

StartResult HostProgramStarter::start(const QString& commandLine) {
    const QStringList parts =
        splitProgramLine(commandLine, [this](const QString& name) { return findProgram(name).has_value(); });
    if (parts.isEmpty())
        return {nullptr, DosError::FileNotFound};
    return startWithArguments(parts.first(), parts.mid(1));
}

StartResult HostProgramStarter::startWithArguments(const QString& name, const QStringList& programArguments) {
    const std::optional<QString> program = findProgram(name);
    if (!program)
        return {nullptr, DosError::FileNotFound};
    // These arrays own the text that argv points into, so they must stay alive and unchanged until
    // the spawn has returned.
    std::vector<QByteArray> arguments{QFile::encodeName(*program)};
    for (const QString& argument : programArguments)
        arguments.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    // The argument list has no count; the null pointer marks its end.
    argv.push_back(nullptr);
    // The program is started as the desktop starts one, without the caller's terminal or pipes:
    // a program that runs on after the installer must not keep "kalvora-install ... | tee log"
    // waiting for it, nor read the installer's input.
    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        posix_spawn_file_actions_addopen(&streams, stream, "/dev/null",
                                         stream == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn takes the path as it is, without a PATH search, and returns the error number
    // rather than setting errno.
    const int error = ::posix_spawn(&pid, argv[0], &streams, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&streams);
    if (error != 0)
        return {nullptr, dosErrorFromErrno(error)};
    return {std::make_unique<HostProgram>(pid)};
}

} // namespace platform

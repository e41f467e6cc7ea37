// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/DesktopTextEditor.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

namespace {

// How long a started program is watched for an early failure: a handler that finds no program
// for the file ends within this; one that shows the file runs on (or ends well).
constexpr int EarlyFailureMilliseconds = 1500;

// Opens the messages of a failed handler; open() adds the reason in brackets.
const QString NoHandler = QStringLiteral("No program is set up to show text files.");

} // namespace

DesktopTextEditor::~DesktopTextEditor() {
    // Collects only programs that have already ended; those still running are neither stopped nor
    // waited for.
    reapEnded();
}

DesktopTextEditor DesktopTextEditor::fromEnvironment() {
    QString command = qEnvironmentVariable("VISUAL").trimmed();
    if (command.isEmpty())
        command = qEnvironmentVariable("EDITOR").trimmed();
    return DesktopTextEditor(command);
}

std::optional<EditorCommand> DesktopTextEditor::commandFor(const QString& editorCommand,
                                                           const QString& hostPath) {
    // Quotes keep a word together: vim -u "my rc" gives three words.
    QStringList words = QProcess::splitCommand(editorCommand);
    if (words.isEmpty())
        return std::nullopt;
    // Braces evaluate from left to right, so the program is taken off before the remaining words
    // are copied as arguments.
    EditorCommand command{words.takeFirst(), words};
    command.arguments.append(hostPath);
    return command;
}

std::optional<EditorCommand> DesktopTextEditor::inTerminal(const EditorCommand& command) {
    const QStringList line = QStringList{command.program} + command.arguments;
    const QString desktops = QStandardPaths::findExecutable(QStringLiteral("xdg-terminal-exec"));
    // This launcher takes the command line directly as its arguments, while the one below needs
    // "-e" before it.
    if (!desktops.isEmpty())
        return EditorCommand{desktops, line};
    const QString systems = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
    if (!systems.isEmpty())
        return EditorCommand{systems, QStringList{QStringLiteral("-e")} + line};
    return std::nullopt;
}

std::optional<QString> DesktopTextEditor::open(const EditorRequest& request) {
    // Each opening first clears away earlier programs that have ended since, so the list does not
    // grow with them.
    reapEnded();
    if (const std::optional<EditorCommand> command = commandFor(m_editorCommand, request.hostPath)) {
        // Checked before the terminal starts, because the terminal could start well and hide that
        // the editor is missing.
        if (QStandardPaths::findExecutable(command->program).isEmpty())
            return QStringLiteral("The editor \"%1\" was not found.").arg(command->program);
        // Without a terminal the editor would run unseen: the desktop's handler shows the file.
        if (const std::optional<EditorCommand> terminal = inTerminal(*command)) {
            // An empty result means success. If the terminal fails, its reason is dropped and the
            // desktop's handler is tried instead.
            if (!start(*terminal))
                return std::nullopt;
        }
    }
    // A desktop handler cannot tell the user about a missing file the way an editor does.
    if (!QFileInfo::exists(request.hostPath))
        return QStringLiteral("The file does not exist.");
    const QString handler = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (handler.isEmpty())
        return NoHandler + QStringLiteral(" (xdg-open was not found)");
    if (const std::optional<QString> reason = start({handler, {request.hostPath}}))
        return NoHandler + QStringLiteral(" (") + *reason + QLatin1Char(')');
    return std::nullopt;
}

std::optional<QString> DesktopTextEditor::start(const EditorCommand& command) {
    // These byte arrays own the text that argv points into, so they must stay unchanged until the
    // program is spawned.
    std::vector<QByteArray> words{QFile::encodeName(command.program)};
    for (const QString& argument : command.arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    // The spawn call finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    pid_t pid = 0;
    // The error number is the return value itself, not errno.
    if (const int error = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ))
        return QStringLiteral("%1 could not be started: %2").arg(command.program, qt_error_string(error));
    // The caller is held here for up to 1500 ms, checking every 10 ms, unless the program ends
    // sooner.
    const QDeadlineTimer deadline(EarlyFailureMilliseconds);
    while (!deadline.hasExpired()) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            // A successful wait has already collected the process, so its pid must not enter
            // m_running.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                return std::nullopt;
            return WIFEXITED(status) ? QStringLiteral("%1 ended with exit code %2")
                                           .arg(command.program)
                                           .arg(WEXITSTATUS(status))
                                     : QStringLiteral("%1 ended abnormally").arg(command.program);
        }
        // An interrupted wait is simply tried again in the next round.
        if (ended < 0 && errno != EINTR)
            return std::nullopt; // already waited for elsewhere: it did start
        QThread::msleep(10);
    }
    // Still running after the watch: the pid is kept so that a later reapEnded() can collect it
    // and leave no zombie.
    m_running.push_back(pid);
    return std::nullopt;
}

void DesktopTextEditor::reapEnded() {
    std::erase_if(m_running, [](pid_t pid) {
        int status = 0;
        // Zero means still running and keeps the entry; the pid itself (just collected) or -1
        // (nothing left to wait for) removes it.
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

} // namespace platform

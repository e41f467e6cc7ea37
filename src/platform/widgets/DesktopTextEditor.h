// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The host's text editor. $VISUAL and $EDITOR name editors that run in a terminal (vim, nano),
// so the command they hold is run inside a terminal emulator: the desktop's (xdg-terminal-exec),
// else the system's default (x-terminal-emulator). Without either, or without an editor set, the
// desktop's handler for the file (xdg-open) shows it. No shell is involved: a command is split
// into a program and its arguments, and the path is added as one more argument whatever it holds.
// A program that cannot be started, or that ends at once with an error (a handler that finds no
// program for text files), is reported. The window mode cannot be passed on and is ignored.

#include "platform/TextEditor.h"

#include <QStringList>

#include <sys/types.h>
#include <vector>

namespace platform {

struct EditorCommand {
    QString program;
    QStringList arguments;
};

class DesktopTextEditor : public TextEditor {
public:
    // editorCommand: the user's editor command line; empty for the desktop handler.
    explicit DesktopTextEditor(QString editorCommand) : m_editorCommand(std::move(editorCommand)) {}
    ~DesktopTextEditor() override;
    DesktopTextEditor(DesktopTextEditor&&) = default;
    // $VISUAL, else $EDITOR; blank values count as unset.
    static DesktopTextEditor fromEnvironment();

    std::optional<QString> open(const EditorRequest& request) override;
    const QString& editorCommand() const { return m_editorCommand; }

    // The program and arguments that open hostPath with the command; empty when the command
    // names no program.
    static std::optional<EditorCommand> commandFor(const QString& editorCommand, const QString& hostPath);
    // The command run in a terminal emulator's window from PATH; empty when there is none.
    static std::optional<EditorCommand> inTerminal(const EditorCommand& command);

private:
    // Empty when the program runs (or ended well) a moment after its start, else the reason.
    std::optional<QString> start(const EditorCommand& command);
    void reapEnded();

    QString m_editorCommand;
    std::vector<pid_t> m_running; // started programs not yet waited for
};

} // namespace platform

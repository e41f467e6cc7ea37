#pragma once
// The host's text editor: the command in $VISUAL (or $EDITOR) when one is set, else the
// desktop's default handler for the file. No shell is involved: the command is split into a
// program and its arguments, and the path is added as one more argument whatever it holds.
// The window mode cannot be passed to either and is ignored.

#include "platform/TextEditor.h"

#include <QStringList>

namespace platform {

struct EditorCommand {
    QString program;
    QStringList arguments;
};

class DesktopTextEditor : public TextEditor {
public:
    // editorCommand: the user's editor command line; empty for the desktop handler.
    explicit DesktopTextEditor(QString editorCommand) : m_editorCommand(std::move(editorCommand)) {}
    // $VISUAL, else $EDITOR; blank values count as unset.
    static DesktopTextEditor fromEnvironment();

    std::optional<QString> open(const EditorRequest& request) override;
    const QString& editorCommand() const { return m_editorCommand; }

    // The program and arguments that open hostPath with the command; empty when the command
    // names no program.
    static std::optional<EditorCommand> commandFor(const QString& editorCommand, const QString& hostPath);

private:
    QString m_editorCommand;
};

} // namespace platform

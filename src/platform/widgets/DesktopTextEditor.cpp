#include "platform/widgets/DesktopTextEditor.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

DesktopTextEditor DesktopTextEditor::fromEnvironment() {
    QString command = qEnvironmentVariable("VISUAL").trimmed();
    if (command.isEmpty())
        command = qEnvironmentVariable("EDITOR").trimmed();
    return DesktopTextEditor(command);
}

std::optional<EditorCommand> DesktopTextEditor::commandFor(const QString& editorCommand,
                                                           const QString& hostPath) {
    QStringList words = QProcess::splitCommand(editorCommand);
    if (words.isEmpty())
        return std::nullopt;
    EditorCommand command{words.takeFirst(), words};
    command.arguments.append(hostPath);
    return command;
}

std::optional<QString> DesktopTextEditor::open(const EditorRequest& request) {
    if (const std::optional<EditorCommand> command = commandFor(m_editorCommand, request.hostPath)) {
        if (QProcess::startDetached(command->program, command->arguments))
            return std::nullopt;
        return QStringLiteral("The editor \"%1\" could not be started.").arg(command->program);
    }
    // A desktop handler cannot tell the user about a missing file the way an editor does.
    if (!QFileInfo::exists(request.hostPath))
        return QStringLiteral("The file does not exist.");
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(request.hostPath)))
        return std::nullopt;
    return QStringLiteral("No program is set up to open text files (set VISUAL or EDITOR to an editor).");
}

} // namespace platform

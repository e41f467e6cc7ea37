// SPDX-License-Identifier: GPL-3.0-or-later
#include "runlog/RunLog.h"

#include "logformat/LogFile.h"
#include "logformat/LogLine.h"
#include "pace/TimeText.h"

namespace runlog {

// Each function takes the log settings passed in, so no log location is stored here. The full DOS
// path is what messages and the editor command line show, and the drive map turns it into the host
// path that is opened on disk. A failed append or editor start comes back as a LogFailure holding
// the DOS path and the reason, which the matching message function turns into a box for the caller
// to show. Only ChooseLogFile writes to the settings.
QString LogPathForDisplay(const settings::LogSettings& log) {
    return QString::fromStdString(pace::JoinPathForDisplay(log.directory.toStdString(),
                                                           log.fileName.toStdString(), LogPathDisplayWidth));
}

std::optional<LogFailure> AppendRunToLog(const settings::LogSettings& log, double T0, double D0,
                                         const QDate& today, const platform::DriveMap& drives) {
    // Kept in its DOS form because the failure below reports this path, while the file itself is
    // reached through its host path.
    const QString dosPath = log.fullPath();
    // A value here is the reason for a failure; an empty optional means the line was written.
    if (const std::optional<QString> reason =
            logformat::AppendToFile(drives.toHostPath(dosPath), logformat::FormatLogLine(log, T0, D0, today)))
        return LogFailure{dosPath, *reason};
    return std::nullopt;
}

platform::EditorRequest LogEditorRequest(const settings::LogSettings& log, const platform::DriveMap& drives,
                                         platform::EditorWindow window) {
    const QString dosPath = log.fullPath();
    return platform::EditorRequest{drives.toHostPath(dosPath), QStringLiteral("notepad.exe ") + dosPath,
                                   window};
}

std::optional<LogFailure> OpenLogInEditor(const settings::LogSettings& log, const platform::DriveMap& drives,
                                          platform::TextEditor& editor, platform::EditorWindow window) {
    if (const std::optional<QString> reason = editor.open(LogEditorRequest(log, drives, window)))
        return LogFailure{log.fullPath(), *reason};
    return std::nullopt;
}

platform::Message AppendFailureMessage(const LogFailure& failure) {
    return {UpdateLogTitle,
            QStringLiteral("The run could not be added to the log file\n\r%1\n\r%2\n\r"
                           "The log and the settings are as they were.")
                .arg(failure.dosPath, failure.reason),
            platform::MessageIcon::Exclamation, platform::MessageButtons::Ok};
}

platform::Message EditorFailureMessage(const QString& title, const LogFailure& failure) {
    return {title,
            QStringLiteral("The text editor could not be started for\n\r%1\n\r%2")
                .arg(failure.dosPath, failure.reason),
            platform::MessageIcon::Exclamation, platform::MessageButtons::Ok};
}

platform::SaveFileRequest LogFileRequest(const settings::LogSettings& log) {
    return {QStringLiteral("Update Running Log File"),
            QStringLiteral("Text Files    (*.txt)|*.txt|Log Files    (*.log)|*.log|Data Files  (*.dat)|*.dat|"
                           "All Files   (*.*)|*.*"),
            log.directory, log.fileName};
}

bool ChooseLogFile(settings::LogSettings& log, platform::UiServices& ui, QWidget* owner) {
    const std::optional<platform::SaveFileAnswer> answer = ui.askSaveFile(LogFileRequest(log), owner);
    // A cancelled dialog gives no answer at all, so that is tested before the name is looked at.
    // Both fields are written only after this test, so name and directory change together or not
    // at all.
    if (!answer || answer->fileName.isEmpty())
        return false;
    log.fileName = answer->fileName;
    log.directory = answer->directory;
    return true;
}

} // namespace runlog

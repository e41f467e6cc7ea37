// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run log's operations on the current log location: appending today's run, opening the
// log in the text editor and choosing another file. They change no settings file and show no
// message: callers save the settings and show the messages built here.

#include "platform/DriveMap.h"
#include "platform/TextEditor.h"
#include "platform/UiServices.h"
#include "settings/LogSettings.h"

#include <QDate>

#include <optional>

class QWidget;

namespace runlog {

inline const QString UpdateLogTitle = QStringLiteral("Update Log File");
inline const QString ViewLogTitle = QStringLiteral("View Running Log");
inline constexpr int LogPathDisplayWidth = 43;

// The log's full path cut to the characters LogStr shows.
QString LogPathForDisplay(const settings::LogSettings& log);

struct LogFailure {
    QString dosPath;
    QString reason;
};

// Appends the line of a run of T0 seconds over D0 km to the log, creating the file and its
// folder when missing. On failure the log is as it was before.
std::optional<LogFailure> AppendRunToLog(const settings::LogSettings& log, double T0, double D0,
                                         const QDate& today, const platform::DriveMap& drives);

// What the text editor is asked: the log's host path and "notepad.exe " + its DOS path.
platform::EditorRequest LogEditorRequest(const settings::LogSettings& log, const platform::DriveMap& drives,
                                         platform::EditorWindow window);

// Opens the log in the text editor; a missing file is the editor's to report.
std::optional<LogFailure> OpenLogInEditor(const settings::LogSettings& log, const platform::DriveMap& drives,
                                          platform::TextEditor& editor, platform::EditorWindow window);

// A failed append or editor start, for a message box with the given title.
platform::Message AppendFailureMessage(const LogFailure& failure);
platform::Message EditorFailureMessage(const QString& title, const LogFailure& failure);

// The save-file dialog's request for the current location.
platform::SaveFileRequest LogFileRequest(const settings::LogSettings& log);

// Asks for another log file; the chosen name and its directory become the log location (true).
// Cancelled, or no name: nothing changes (false).
bool ChooseLogFile(settings::LogSettings& log, platform::UiServices& ui, QWidget* owner);

} // namespace runlog

// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/windows/StatisticsReportController.h"

#include "platform/FileService.h"

#include <QWidget>

#include <cerrno>

namespace search {

// Writes the statistics report to a file the user picks and opens it in the text editor. write
// first has makeFolder recreate the remembered folder, then asks for the file, updates the general
// settings in memory, writes the report and finally signals that the settings are due for saving.
// The context and the program state are held by reference and must outlive this object, which its
// owner deletes as its Qt parent.
StatisticsReportController::StatisticsReportController(state::AppContext& context, state::ProgramState& state,
                                                       QWidget* owner)
    : QObject(owner), m_context(context), m_state(state), m_owner(owner) {}

// A failure is only reported: write goes on and still shows the dialog.
void StatisticsReportController::makeFolder() {
    const QString& directory = m_state.general().statisticsDirectory;
    const QString folder = m_context.drives.toHostPath(directory);
    // errno explains the failure of makeHostFolders, so no other system call may come between the
    // two.
    if (folder.isEmpty())
        m_context.ui.showMessage(
            ReportFolderMessage(directory, QStringLiteral("Its drive is not available.")), m_owner);
    else if (platform::makeHostFolders(folder) != platform::DosError::None)
        m_context.ui.showMessage(ReportFolderMessage(directory, qt_error_string(errno)), m_owner);
}

void StatisticsReportController::write(const QList<ReportRow>& distanceRows,
                                       const QList<ReportRow>& timeRows) {
    settings::GeneralSettings& general = m_state.general();
    makeFolder();
    const std::optional<platform::SaveFileAnswer> answer = m_context.ui.askSaveFile(
        StatisticsReportRequest(general.statisticsDirectory, general.statisticsFile), m_owner);
    if (!answer || answer->fileName.isEmpty())
        return;
    // The new location is kept before the report is written, so it stays even when writing fails.
    general.statisticsFile = answer->fileName;
    general.statisticsDirectory = answer->directory;
    // The DOS form is for messages and the editor's command text, the host form for the file
    // itself.
    const QString dosPath = answer->directory + QLatin1Char('\\') + answer->fileName;
    const QString hostPath = m_context.drives.toHostPath(dosPath);

    ReportContents contents;
    contents.T0 = m_state.run().T0;
    contents.D0 = m_state.run().D0;
    contents.dateText = LongDateText(m_context.clock.today());
    contents.distanceRows = distanceRows;
    contents.timeRows = timeRows;
    // The editor is tried only after a successful write, so at most one of the two messages
    // appears.
    if (const std::optional<QString> failure = WriteStatisticsReportFile(hostPath, contents))
        m_context.ui.showMessage(ReportFailureMessage(dosPath, *failure), m_owner);
    else if (const std::optional<QString> editorFailure = m_context.textEditor.open(
                 {hostPath, QStringLiteral("notepad.exe ") + dosPath, platform::EditorWindow::Minimized}))
        m_context.ui.showMessage({StatisticsReportTitle,
                                  QStringLiteral("The text editor could not be started for\n\r%1\n\r%2")
                                      .arg(dosPath, *editorFailure),
                                  platform::MessageIcon::Exclamation, platform::MessageButtons::Ok},
                                 m_owner);
    // Reached after a failed write or editor start too; only a cancelled dialog or an empty name
    // skips it.
    emit generalSettingsDue(StatisticsReportTitle);
}

} // namespace search

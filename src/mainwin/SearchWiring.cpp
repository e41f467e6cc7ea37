#include "mainwin/WindowWiring.h"

#include "graph/windows/GraphPlotter.h"
#include "mainwin/MainForm.h"
#include "platform/FileService.h"
#include "search/StatisticsReport.h"
#include "search/windows/SearchWindows.h"

#include <QEvent>

#include <QTableWidget>
#include <cerrno>

namespace mainwin {
namespace {

// The rows a prediction grid shows below its header, cell texts as they stand.
QList<search::ReportRow> shownRows(const MainForm& form, const char* gridName) {
    QList<search::ReportRow> rows;
    const auto* grid = form.findChild<QTableWidget*>(QString::fromLatin1(gridName));
    for (int row = 1; grid && row < grid->rowCount(); ++row) {
        search::ReportRow cells;
        for (int column = 0; column < 3; ++column)
            if (const QTableWidgetItem* item = grid->item(row, column))
                cells[std::size_t(column)] = item->text();
        rows.append(cells);
    }
    return rows;
}

// "&Send Statistics to File ...": the chosen file gets the report, the editor opens it and the
// new location is saved with the general settings. A cancelled dialog changes nothing.
void writeStatisticsReport(MainForm& form, state::AppContext& context, state::ProgramState& state) {
    settings::GeneralSettings& general = state.general();
    // A folder that went away is made again, as a default one is, so that the dialog starts in
    // it and not one level up.
    const QString folder = context.drives.toHostPath(general.statisticsDirectory);
    if (folder.isEmpty())
        context.ui.showMessage(search::ReportFolderMessage(general.statisticsDirectory,
                                                           QStringLiteral("Its drive is not available.")),
                               &form);
    else if (platform::makeHostFolders(folder) != platform::DosError::None)
        context.ui.showMessage(
            search::ReportFolderMessage(general.statisticsDirectory, qt_error_string(errno)), &form);
    const std::optional<platform::SaveFileAnswer> answer = context.ui.askSaveFile(
        search::StatisticsReportRequest(general.statisticsDirectory, general.statisticsFile), &form);
    if (!answer || answer->fileName.isEmpty())
        return;
    general.statisticsFile = answer->fileName;
    general.statisticsDirectory = answer->directory;
    const QString dosPath = answer->directory + QLatin1Char('\\') + answer->fileName;
    const QString hostPath = context.drives.toHostPath(dosPath);

    search::ReportContents contents;
    contents.T0 = state.run().T0;
    contents.D0 = state.run().D0;
    contents.dateText = search::LongDateText(context.clock.today());
    contents.distanceRows = shownRows(form, "DistGrid");
    contents.timeRows = shownRows(form, "TimeGrid");
    if (const std::optional<QString> failure = search::WriteStatisticsReportFile(hostPath, contents))
        context.ui.showMessage(search::ReportFailureMessage(dosPath, *failure), &form);
    else if (const std::optional<QString> editorFailure = context.textEditor.open(
                 {hostPath, QStringLiteral("notepad.exe ") + dosPath, platform::EditorWindow::Minimized}))
        context.ui.showMessage({search::StatisticsReportTitle,
                                QStringLiteral("The text editor could not be started for\n\r%1\n\r%2")
                                    .arg(dosPath, *editorFailure),
                                platform::MessageIcon::Exclamation, platform::MessageButtons::Ok},
                               &form);
    form.saveGeneralSettings(search::StatisticsReportTitle);
}

// The graph a search plots into, unloaded (its settings written) when the main window closes
// and at the latest when the main window goes.
class GraphOwner : public QObject {
public:
    GraphOwner(graph::GraphServices services, QWidget* form)
        : QObject(form), m_plotter(std::move(services), form) {
        form->installEventFilter(this);
    }
    graph::GraphPlotter& plotter() { return m_plotter; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Close)
            m_plotter.unload();
        return QObject::eventFilter(watched, event);
    }

private:
    graph::GraphPlotter m_plotter;
};

} // namespace

void wireSearches(MainForm& form, state::AppContext& context, state::ProgramState& state) {
    search::SearchServices services{context.ui,
                                    context.drives,
                                    context.tempFiles,
                                    context.textEditor,
                                    context.settings,
                                    [&form](const QString& title, const settings::SaveResult& result) {
                                        form.reportSaveFailure(title, result);
                                    }};
    auto* graphs = new GraphOwner(
        {context.ui, context.help, context.print, context.drives, context.settings, context.helpFile}, &form);
    auto* windows =
        new search::SearchWindows(services, state.searches(), state.logSettings(), &form, &graphs->plotter());
    windows->setObjectName(QStringLiteral("searchWindows"));
    form.setMenuHandler(QStringLiteral("MnuSearchNew"), [windows] { windows->openNewSearch(); });
    form.setMenuHandler(QStringLiteral("MnuSearchEdit"), [windows] { windows->openEditSearch(); });
    form.setMenuHandler(QStringLiteral("MnuSearchDelete"), [windows] { windows->openRemoveSearch(); });
    form.setMenuHandler(QStringLiteral("mnuSrchLog"), [windows] { windows->openSearchLog(); });
    form.setMenuHandler(QStringLiteral("MnuNotepad"),
                        [&form, &context, &state] { writeStatisticsReport(form, context, state); });
}

} // namespace mainwin

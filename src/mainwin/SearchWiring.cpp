// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/WindowWiring.h"

#include "graph/windows/GraphPlotter.h"
#include "mainwin/MainForm.h"
#include "search/windows/SearchWindows.h"
#include "search/windows/StatisticsReportController.h"

#include <QTableWidget>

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

} // namespace

void wireSearches(MainForm& form, state::AppContext& context, state::ProgramState& state) {
    // The graph a search plots into, unloaded (its settings written) when the main window closes
    // and at the latest when the main window goes.
    auto* graphs = new graph::GraphPlotter(context, &form);
    auto* windows = new search::SearchWindows(context, state, &form, graphs);
    windows->setObjectName(QStringLiteral("searchWindows"));
    form.setMenuHandler(QStringLiteral("MnuSearchNew"), [windows] { windows->openNewSearch(); });
    form.setMenuHandler(QStringLiteral("MnuSearchEdit"), [windows] { windows->openEditSearch(); });
    form.setMenuHandler(QStringLiteral("MnuSearchDelete"), [windows] { windows->openRemoveSearch(); });
    form.setMenuHandler(QStringLiteral("mnuSrchLog"), [windows] { windows->openSearchLog(); });
    auto* report = new search::StatisticsReportController(context, state, &form);
    form.setMenuHandler(QStringLiteral("MnuNotepad"), [&form, report] {
        report->write(shownRows(form, "DistGrid"), shownRows(form, "TimeGrid"));
    });
    QObject::connect(report, &search::StatisticsReportController::generalSettingsDue, &form,
                     &MainForm::saveGeneralSettings);
}

} // namespace mainwin

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "&Send Statistics to File ...": the chosen file gets the report of the reference run and the
// prediction grids, the editor opens it, and the new location goes into the general settings.
// A cancelled dialog changes nothing.

#include "search/StatisticsReport.h"
#include "state/AppContext.h"
#include "state/ProgramState.h"

#include <QObject>

class QWidget;

namespace search {

class StatisticsReportController : public QObject {
    Q_OBJECT
public:
    // owner: the main window, parent of the dialog and of this controller.
    StatisticsReportController(state::AppContext& context, state::ProgramState& state, QWidget* owner);

    // The rows are the prediction grids' below their headers, as they are shown.
    void write(const QList<ReportRow>& distanceRows, const QList<ReportRow>& timeRows);

signals:
    // The general settings are to be saved now, a failure titled reportTitle.
    void generalSettingsDue(const QString& reportTitle);

private:
    // A folder that went away is made again, as a default one is, so that the dialog starts in
    // it and not one level up.
    void makeFolder();

    state::AppContext& m_context;
    state::ProgramState& m_state;
    QWidget* m_owner;
};

} // namespace search

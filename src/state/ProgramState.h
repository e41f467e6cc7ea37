// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main program knows between its windows: the reference run of the last accepted
// calculation, the settings groups and the lists, read from the settings file. One object,
// owned beside the main window and handed to every window that reads or changes it.

#include "settings/GeneralSettings.h"
#include "settings/LogSettings.h"
#include "settings/SearchStore.h"
#include "settings/SettingsFile.h"
#include "settings/ValueList.h"
#include "state/ReferenceRun.h"

#include <QList>

namespace state {

class ProgramState {
public:
    // Reads what the program starts with: general information (the correction goes into the
    // reference run), the searches, the standard distances and the log settings.
    explicit ProgramState(const settings::SettingsFile& file);

    const settings::SettingsFile& file() const { return m_file; }

    ReferenceRun& run() { return m_run; }
    const ReferenceRun& run() const { return m_run; }
    bool hasCalculated() const { return m_calculated; }
    // A calculation was accepted: the grid lists are read afresh for the grids it fills.
    void acceptCalculation();

    settings::GeneralSettings& general() { return m_general; }
    settings::LogSettings& logSettings() { return m_logSettings; }
    QList<settings::SearchDefinition>& searches() { return m_searches; }
    settings::ValueList& courses() { return m_courses; }
    const settings::ValueList& courses() const { return m_courses; }
    settings::ValueList& distanceGridList() { return m_distanceGridList; }
    const settings::ValueList& distanceGridList() const { return m_distanceGridList; }
    settings::ValueList& timeGridList() { return m_timeGridList; }
    const settings::ValueList& timeGridList() const { return m_timeGridList; }
    settings::ValueList& list(settings::ListKind kind);

    // Writes "General Information" with the correction of the reference run.
    settings::SaveResult saveGeneral();
    settings::SaveResult saveLogSettings() const;

private:
    const settings::SettingsFile& m_file;
    ReferenceRun m_run;
    bool m_calculated = false;

    settings::GeneralSettings m_general;
    settings::LogSettings m_logSettings;
    QList<settings::SearchDefinition> m_searches;
    settings::ValueList m_courses;
    settings::ValueList m_distanceGridList;
    settings::ValueList m_timeGridList;
};

} // namespace state

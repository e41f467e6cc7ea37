// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/ProgramState.h"

namespace state {

// Keeps the settings values in memory between load and save; the settings file is held by
// reference and must outlive this object. The grid lists are not read until a calculation is
// accepted.
ProgramState::ProgramState(const settings::SettingsFile& file)
    : m_file(file), m_general(settings::LoadGeneralSettings(file)),
      m_logSettings(settings::LoadLogSettings(file)), m_searches(settings::LoadSearches(file)),
      m_courses(settings::LoadCourses(file)) {
    m_run.g = m_general.correction;
}

void ProgramState::acceptCalculation() {
    m_calculated = true;
    m_timeGridList = settings::LoadTimeGrid(m_file);
    m_distanceGridList = settings::LoadDistanceGrid(m_file);
}

settings::ValueList& ProgramState::list(settings::ListKind kind) {
    return settings::byList(kind, m_courses, m_distanceGridList, m_timeGridList);
}

settings::SaveResult ProgramState::saveGeneral() {
    // The correction in use lives in the reference run; without this copy the one in m_general
    // would be written.
    m_general.correction = m_run.g;
    return settings::SaveGeneralSettings(m_file, m_general);
}

settings::SaveResult ProgramState::saveLogSettings() const {
    return settings::SaveLogSettings(m_file, m_logSettings);
}

} // namespace state

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Log File Information": where the run log lives and which columns a new line carries.

#include "settings/SettingsFile.h"

#include <array>

namespace settings {

// The nine columns of a log line, in the line's order.
enum class LogColumn { Date, Time, DistanceKm, PaceKm, SpeedKmh, DistanceMiles, PaceMile, SpeedMph, Comment };
inline constexpr int LogColumnCount = 9;

struct LogSettings {
    QString directory = QStringLiteral("C:\\KALVORA");
    QString fileName = QStringLiteral("RUNLOG.TXT");
    // Check-box states: 0 clear, 1 ticked, 2 greyed; only 1 writes the column.
    std::array<int, LogColumnCount> flags{1, 1, 1, 1, 1, 1, 1, 1, 1};

    int flag(LogColumn column) const { return flags[std::size_t(column)]; }
    void setFlag(LogColumn column, int state) { flags[std::size_t(column)] = state; }
    bool writes(LogColumn column) const { return flag(column) == 1; }
    // Directory + "\" + file name, with no other separator handling.
    QString fullPath() const { return directory + QLatin1Char('\\') + fileName; }
};

LogSettings LoadLogSettings(const SettingsFile& file);
SaveResult SaveLogSettings(const SettingsFile& file, const LogSettings& log);

} // namespace settings

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "General Information": the main window's inputs, the correction factor and the location of
// the statistics report.

#include "settings/SettingsFile.h"

namespace settings {

struct GeneralSettings {
    QString mainTime = QStringLiteral("26:58.38");
    QString mainDist = QStringLiteral("10.0");
    bool unitsKm = true;
    double correction = 0.05; // g, a fraction
    QString statisticsDirectory = QStringLiteral("C:\\KALVORA");
    QString statisticsFile = QStringLiteral("KALVORA.TXT");
};

GeneralSettings LoadGeneralSettings(const SettingsFile& file);
SaveResult SaveGeneralSettings(const SettingsFile& file, const GeneralSettings& general);

} // namespace settings

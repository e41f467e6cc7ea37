// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/GeneralSettings.h"

namespace settings {
namespace {
// Reads and writes the general settings as text and numbers under one section. Loading and saving
// share these key names, so changing one would orphan the values already stored under it.
const QString Section = QStringLiteral("General Information");
const QString MainTime = QStringLiteral("Main Time");
const QString MainDist = QStringLiteral("Main Dist");
const QString MainUnits = QStringLiteral("Main Units");
const QString Correction = QStringLiteral("Distance Correction Factor");
const QString StatisticsDirectory = QStringLiteral("Statistics Directory");
const QString StatisticsFile = QStringLiteral("Statistics File");
} // namespace

GeneralSettings LoadGeneralSettings(const SettingsFile& file) {
    const GeneralSettings defaults;
    GeneralSettings general;
    general.mainTime = file.readText(Section, MainTime, defaults.mainTime);
    general.mainDist = file.readText(Section, MainDist, defaults.mainDist);
    // Nonzero means kilometres, matching the -1 written on saving; the fallback of -1 makes a
    // missing key read as kilometres as well.
    general.unitsKm = file.readInt(Section, MainUnits, -1) != 0;
    // The fallback is text because the number is parsed from text; it must agree with the default
    // of 0.05 in the struct.
    general.correction = parseSettingNumber(file.readText(Section, Correction, QStringLiteral("0.05")));
    general.statisticsDirectory = file.readText(Section, StatisticsDirectory, defaults.statisticsDirectory);
    general.statisticsFile = file.readText(Section, StatisticsFile, defaults.statisticsFile);
    return general;
}

SaveResult SaveGeneralSettings(const SettingsFile& file, const GeneralSettings& general) {
    // The writes are gathered in one batch, and commit gives a single result for all of them.
    WriteBatch batch(file);
    batch.write(Section, MainTime, general.mainTime);
    batch.write(Section, MainDist, general.mainDist);
    batch.write(Section, MainUnits, formatSettingNumber(general.unitsKm ? -1 : 0));
    batch.write(Section, Correction, formatSettingNumber(general.correction));
    batch.write(Section, StatisticsDirectory, general.statisticsDirectory);
    batch.write(Section, StatisticsFile, general.statisticsFile);
    return batch.commit();
}

} // namespace settings

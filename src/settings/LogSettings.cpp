// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/LogSettings.h"

namespace settings {
namespace {
// Keeps the run log's directory, file name and column flags under one section of the settings
// file. Position i in FlagKeys names the key for flag i, in LogColumn's order, so reordering
// either side alone would attach stored states to the wrong columns. Loading goes key by key with
// fallbacks; saving gathers all keys into one batch.
const QString Section = QStringLiteral("Log File Information");
const QString DirectoryKey = QStringLiteral("Run Log Directory");
const QString FileKey = QStringLiteral("Run Log File");
const std::array<QString, LogColumnCount> FlagKeys = {
    QStringLiteral("Date Printed in Log"),      QStringLiteral("Time Printed in Log"),
    QStringLiteral("Distance Printed in KM"),   QStringLiteral("Pace Printed in MIN/KM"),
    QStringLiteral("Speed Printed in KM/HOUR"), QStringLiteral("Distance Printed in MI"),
    QStringLiteral("Pace Printed in MIN/MI"),   QStringLiteral("Speed Printed in MI/HOUR"),
    QStringLiteral("Comment Printed"),
};
} // namespace

LogSettings LoadLogSettings(const SettingsFile& file) {
    const LogSettings defaults;
    LogSettings log;
    log.directory = file.readText(Section, DirectoryKey, defaults.directory);
    log.fileName = file.readText(Section, FileKey, defaults.fileName);
    // The number is stored as read, with no range check, so a greyed box (2) survives a save and
    // reload.
    for (int i = 0; i < LogColumnCount; ++i)
        log.flags[i] = file.readInt(Section, FlagKeys[i], defaults.flags[i]);
    return log;
}

SaveResult SaveLogSettings(const SettingsFile& file, const LogSettings& log) {
    WriteBatch batch(file);
    batch.write(Section, DirectoryKey, log.directory);
    batch.write(Section, FileKey, log.fileName);
    for (int i = 0; i < LogColumnCount; ++i)
        batch.write(Section, FlagKeys[i], formatSettingNumber(log.flags[i]));
    return batch.commit();
}

} // namespace settings

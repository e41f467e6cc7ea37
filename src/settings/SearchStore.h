// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Searches": the stored search definitions and the search window's output choices. The search
// windows own what the values mean. The graph's appearance is in GraphSettings.h.

#include "settings/SettingsFile.h"

#include <QList>

#include <array>
#include <cstdint>

namespace settings {

inline constexpr int MaxSearches = 50;

struct SearchDefinition {
    QString name;
    QString logDirectory;
    QString logFile;
    QString searchString;
    std::int16_t restrictColumn = 0; // 0 = the whole line
    std::int16_t caseFlag = 0;       // -1 = case-insensitive
    std::int16_t sortColumn = 0;     // 0 = order in the log file
    std::int16_t ascendingFlag = 0;  // -1 = ascending
    std::int16_t plotColumn = 0;
};

// Entries 1 to count in stored order; a count beyond MaxSearches loads the first MaxSearches.
QList<SearchDefinition> LoadSearches(const SettingsFile& file);
// Writes the count and the entries in the order given (the caller sorts by name).
SaveResult SaveSearches(const SettingsFile& file, const QList<SearchDefinition>& searches);

struct SearchOutputChoices {
    int graph = 1;
    int statistics = 1;
    int file = 1;
};
SearchOutputChoices LoadSearchOutputChoices(const SettingsFile& file);
// Each as the check box's plain digit ("1", "0"), without the leading blank of number text.
SaveResult SaveSearchOutputChoices(const SettingsFile& file, const SearchOutputChoices& choices);

} // namespace settings

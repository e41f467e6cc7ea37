// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SearchStore.h"

#include <algorithm>
#include <cmath>

namespace settings {
namespace {
// Turns search definitions into numbered nine-field entries and back, and keeps the three output
// choices in the same section. LoadSearches reads the count first and then that many entries;
// SaveSearches writes both in one batch. The output choices have their own batch, so saving them
// leaves the definitions alone, and the reverse.
const QString SearchSection = QStringLiteral("Searches");
const QString CountKey = QStringLiteral("Number Defined Searches");
const QString EntryPrefix = QStringLiteral("SearchEntry");
// Stands in for an entry that the count promises but the file lacks. It must keep nine fields in
// the order LoadSearches reads them: four texts, then five numbers.
const QString DefaultEntry = QStringLiteral(
    "ERROR|!klv!|C:\\KALVORA|!klv!|RUN.LOG|!klv!|ERROR|!klv!| 0|!klv!| 0|!klv!| 0|!klv!| 0|!klv!| 0|!klv!|");

// Nearest 16-bit integer, halves to the even neighbour; a damaged value is held at the range.
std::int16_t toInt16(double value) {
    // Clamping would let NaN through, and converting NaN to an integer is undefined, so non-finite
    // values become 0 first.
    if (!std::isfinite(value))
        return 0;
    // The clamp has to come before the cast, which is undefined for a double outside the 16-bit
    // range. With the default rounding mode 2.5 gives 2, 3.5 gives 4, and 40000 is held at 32767.
    return std::int16_t(std::clamp(std::nearbyint(value), -32768.0, 32767.0));
}

QString plainDigits(int value) {
    return QString::number(value);
}

} // namespace

QList<SearchDefinition> LoadSearches(const SettingsFile& file) {
    // A negative count becomes 0, so the loop is skipped and the result is an empty list.
    const int count = std::clamp(file.readInt(SearchSection, CountKey, 0), 0, MaxSearches);
    QList<SearchDefinition> searches;
    for (int i = 1; i <= count; ++i) {
        // splitFields returns exactly the nine fields asked for, padding with empty ones, so f[0]
        // to f[8] exist even for a damaged entry.
        const QStringList f =
            splitFields(file.readText(SearchSection, entryKey(EntryPrefix, i), DefaultEntry), 9);
        SearchDefinition search;
        search.name = f[0];
        search.logDirectory = f[1];
        search.logFile = f[2];
        search.searchString = f[3];
        search.restrictColumn = toInt16(parseSettingNumber(f[4]));
        search.caseFlag = toInt16(parseSettingNumber(f[5]));
        search.sortColumn = toInt16(parseSettingNumber(f[6]));
        search.ascendingFlag = toInt16(parseSettingNumber(f[7]));
        search.plotColumn = toInt16(parseSettingNumber(f[8]));
        searches.append(search);
    }
    return searches;
}

SaveResult SaveSearches(const SettingsFile& file, const QList<SearchDefinition>& searches) {
    WriteBatch batch(file);
    // The count is what hides old entries: saving three searches over five rewrites entries 1 to 3
    // and leaves 4 and 5 in the file, where LoadSearches no longer reaches them.
    batch.write(SearchSection, CountKey, formatSettingNumber(double(searches.size())));
    for (int i = 1; i <= int(searches.size()); ++i) {
        const SearchDefinition& s = searches[i - 1];
        // The field order here must match the indexes f[0] to f[8] in LoadSearches.
        batch.write(SearchSection, entryKey(EntryPrefix, i),
                    joinFields({s.name, s.logDirectory, s.logFile, s.searchString,
                                formatSettingNumber(s.restrictColumn), formatSettingNumber(s.caseFlag),
                                formatSettingNumber(s.sortColumn), formatSettingNumber(s.ascendingFlag),
                                formatSettingNumber(s.plotColumn)}));
    }
    return batch.commit();
}

SearchOutputChoices LoadSearchOutputChoices(const SettingsFile& file) {
    SearchOutputChoices choices;
    choices.graph = file.readInt(SearchSection, QStringLiteral("Graph Output"), 1);
    choices.statistics = file.readInt(SearchSection, QStringLiteral("Statistics Output"), 1);
    choices.file = file.readInt(SearchSection, QStringLiteral("File Output"), 1);
    return choices;
}

SaveResult SaveSearchOutputChoices(const SettingsFile& file, const SearchOutputChoices& choices) {
    WriteBatch batch(file);
    batch.write(SearchSection, QStringLiteral("Graph Output"), plainDigits(choices.graph));
    batch.write(SearchSection, QStringLiteral("Statistics Output"), plainDigits(choices.statistics));
    batch.write(SearchSection, QStringLiteral("File Output"), plainDigits(choices.file));
    return batch.commit();
}

} // namespace settings

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of stored searches and the rules for changing it: checks before a definition is
// stored, replacement by name, removal, and the settings-file round trip (sorted by name,
// written whole, read back) after every change. The column lists the windows offer, and the
// log fields their items select, are here too.

#include "platform/UiServices.h"
#include "settings/SearchStore.h"

#include <QList>
#include <QStringList>

#include <vector>

namespace search {

using SearchTable = QList<settings::SearchDefinition>;

inline const QString CreateSearchTitle = QStringLiteral("Create Search");

QStringList RestrictListItems(); // "Search Entire Line", "Date", "Run Time", ... "Column 15"
QStringList SortListItems();     // "Order in Log File", "Run Time", ... "Column 15"
QStringList PlotListItems();     // "Run Time", "Run Distance", ... "Column 15"
// The log fields the list items select.
inline int RestrictField(int item) {
    return item;
}
inline int SortField(int item) {
    return item == 0 ? 0 : item + 1;
}
inline int PlotField(int item) {
    return item + 2;
}

// Positions of the table in ascending order of name (character codes): a selection sort in
// which only a strictly smaller name displaces the current minimum.
std::vector<int> SortSearchesByName(const SearchTable& table);

// The warnings a definition about to be stored raises, in order (all of them, not only the
// first); empty when it may be stored. count: the table's size before storing.
QList<platform::Message> CheckSearchDefinition(int count, const settings::SearchDefinition& definition);

// Replaces the last definition of the same name (exact comparison), else appends.
void StoreSearchDefinition(SearchTable& table, const settings::SearchDefinition& definition);

// Writes the table in name order and reads it back into table (now in name order).
settings::SaveResult SaveSearchTable(const settings::SettingsFile& file, SearchTable& table);

// Removes entry index (the later ones move up), writes the table as it stands and reads it
// back; entries left above the new count stay in the file, unread.
settings::SaveResult RemoveSearchDefinition(const settings::SettingsFile& file, SearchTable& table,
                                            int index);

// The last definition of that name (exact comparison), null when there is none.
const settings::SearchDefinition* FindSearch(const SearchTable& table, const QString& name);

// A leading-blank-free search string, as it is stored.
QString WithoutLeadingBlanks(const QString& text);

} // namespace search

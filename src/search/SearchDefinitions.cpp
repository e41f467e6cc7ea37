// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchDefinitions.h"

namespace search {
namespace {

// Changes the table of stored searches in memory and carries it to the settings file. Checking,
// storing and saving are separate calls: StoreSearchDefinition does not check, and the file
// changes only in SaveSearchTable and RemoveSearchDefinition. Lookup and replacement both take the
// last of equal names, so they agree on which entry counts. In the column lists the position of an
// item matters, since it is turned into a log field.
QStringList columns(int from) {
    QStringList items;
    for (int k = from; k <= 15; ++k)
        items << QStringLiteral("Column %1").arg(k);
    return items;
}

platform::Message warning(const QString& text) {
    return {CreateSearchTitle, text, platform::MessageIcon::Exclamation, platform::MessageButtons::Ok};
}

// Only spaces count as blank; a text holding a single TAB passes as filled in.
bool isBlank(const QString& text) {
    return WithoutLeadingBlanks(text).isEmpty();
}

} // namespace

QStringList RestrictListItems() {
    return QStringList{QStringLiteral("Search Entire Line"), QStringLiteral("Date"),
                       QStringLiteral("Run Time"), QStringLiteral("Run Distance")} +
           columns(4);
}

// There is no "Date" item, so positions after the first lag one behind the fields: item 3 is
// "Column 4", which SortField turns into 4.
QStringList SortListItems() {
    return QStringList{QStringLiteral("Order in Log File"), QStringLiteral("Run Time"),
                       QStringLiteral("Run Distance")} +
           columns(4);
}

QStringList PlotListItems() {
    return QStringList{QStringLiteral("Run Time"), QStringLiteral("Run Distance")} + columns(4);
}

// Returns positions and leaves the table as it is: names "C", "A", "B" give 1, 2, 0. An empty
// table gives an empty result, as count - 1 is then negative and the loop does not run.
std::vector<int> SortSearchesByName(const SearchTable& table) {
    const int count = int(table.size());
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        order[std::size_t(i)] = i;
    for (int i = 0; i < count - 1; ++i) {
        int m = i;
        for (int j = i + 1; j < count; ++j)
            if (table[order[std::size_t(j)]].name < table[order[std::size_t(m)]].name)
                m = j;
        std::swap(order[std::size_t(m)], order[std::size_t(i)]);
    }
    return order;
}

QList<platform::Message> CheckSearchDefinition(int count, const settings::SearchDefinition& definition) {
    QList<platform::Message> warnings;
    // count is taken before storing, so a table that has just reached the maximum already raises
    // this.
    if (count >= settings::MaxSearches)
        warnings << warning(QStringLiteral("OVER MAXIMUM: A maximum of %1 searches can be defined")
                                .arg(settings::MaxSearches));
    if (isBlank(definition.name))
        warnings << warning(QStringLiteral("INVALID ENTRY: You must enter a name for the Search"));
    if (isBlank(definition.searchString))
        warnings << warning(QStringLiteral("INVALID ENTRY: You must enter search String"));
    return warnings;
}

void StoreSearchDefinition(SearchTable& table, const settings::SearchDefinition& definition) {
    for (qsizetype i = table.size() - 1; i >= 0; --i)
        if (table[i].name == definition.name) {
            table[i] = definition;
            return;
        }
    table.append(definition);
}

settings::SaveResult SaveSearchTable(const settings::SettingsFile& file, SearchTable& table) {
    SearchTable sorted;
    for (const int i : SortSearchesByName(table))
        sorted.append(table[i]);
    const settings::SaveResult result = settings::SaveSearches(file, sorted);
    // After a failed save the table is loaded from the file again, so it does not go on showing
    // changes that were not stored.
    table = result ? sorted : settings::LoadSearches(file);
    return result;
}

// index must be a valid position, as removeAt() does not accept others. The remaining entries keep
// their order and are not sorted here.
settings::SaveResult RemoveSearchDefinition(const settings::SettingsFile& file, SearchTable& table,
                                            int index) {
    table.removeAt(index);
    const settings::SaveResult result = settings::SaveSearches(file, table);
    if (!result)
        table = settings::LoadSearches(file);
    return result;
}

// The pointer leads into table and holds only until the table is changed or destroyed.
const settings::SearchDefinition* FindSearch(const SearchTable& table, const QString& name) {
    for (qsizetype i = table.size() - 1; i >= 0; --i)
        if (table[i].name == name)
            return &table[i];
    return nullptr;
}

QString WithoutLeadingBlanks(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text[start] == QLatin1Char(' '))
        ++start;
    return text.mid(start);
}

} // namespace search

// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ValueList.h"

#include <algorithm>
#include <utility>

namespace settings {
namespace {
// Loads, sorts and saves the three user lists, with storageOf choosing the section and key names
// for a kind. LoadList keeps the order found in the file, while SaveList writes a sorted copy and
// leaves the caller's list as it was, so the caller sees the new order only after loading again.
// Positions are 1-based in the sort and in the keys, but 0-based inside QList.
const QString DefaultEntry = QStringLiteral("100 km|!klv!|100|!klv!|");
} // namespace

void SortByValue(int n, const std::vector<double>& values, std::vector<int>& order) {
    // A negative n is raised to 0 before the conversion to an unsigned size, which would otherwise
    // be huge.
    order.assign(std::size_t(std::max(n, 0)) + 1, 0);
    for (int i = 1; i <= n; ++i)
        order[i] = i;
    // For the values 5, 5, 3 the first pass swaps positions 1 and 3, giving the order 3, 2, 1. The
    // second pass finds nothing smaller, so the later 5 ends up ahead of the earlier one.
    for (int i = 1; i <= n - 1; ++i) {
        int m = i;
        for (int j = i + 1; j <= n; ++j)
            if (values[order[j]] < values[order[m]])
                m = j;
        std::swap(order[m], order[i]);
    }
}

const ListStorage& storageOf(ListKind kind) {
    static const ListStorage courses{QStringLiteral("Standard Courses"),
                                     QStringLiteral("Number Defined Courses"), QStringLiteral("CourseEntry")};
    static const ListStorage timeGrid{QStringLiteral("Time Grid"),
                                      QStringLiteral("Number Time Table Entries"),
                                      QStringLiteral("TimeGridEntry")};
    static const ListStorage distanceGrid{QStringLiteral("Distance Grid"),
                                          QStringLiteral("Number Distance Table Entries"),
                                          QStringLiteral("DistanceGridEntry")};
    switch (kind) {
    case ListKind::Courses:
        return courses;
    case ListKind::TimeGrid:
        return timeGrid;
    case ListKind::DistanceGrid:
        return distanceGrid;
    }
    // Reached only if kind holds a value outside the three enumerators.
    return courses;
}

QStringList ValueList::names() const {
    QStringList list;
    for (const ValueEntry& entry : m_entries)
        list << entry.name;
    return list;
}

QList<ValueEntry> ValueList::sortedByValue() const {
    // Element 0 is a spare, so that indexes agree with at() and with the 1-based positions of
    // SortByValue.
    std::vector<double> values(std::size_t(count()) + 1, 0.0);
    for (int i = 1; i <= count(); ++i)
        values[i] = at(i).value;
    std::vector<int> order;
    SortByValue(count(), values, order);
    QList<ValueEntry> sorted;
    for (int i = 1; i <= count(); ++i)
        sorted.append(at(order[i]));
    return sorted;
}

ValueList LoadList(const SettingsFile& file, ListKind kind) {
    const ListStorage& storage = storageOf(kind);
    // A negative count is treated as 0 and gives an empty list.
    const int count = std::clamp(file.readInt(storage.section, storage.countKey, 0), 0, MaxEntries);
    ValueList list;
    for (int i = 1; i <= count; ++i) {
        // An entry missing within the count is replaced by DefaultEntry, so a count of 3 without
        // entry 2 still gives three entries, the second being "100 km" with value 100.
        const QStringList fields =
            splitFields(file.readText(storage.section, entryKey(storage.entryPrefix, i), DefaultEntry), 2);
        list.append({fields[0], parseSettingNumber(fields[1])});
    }
    return list;
}

SaveResult SaveList(const SettingsFile& file, ListKind kind, const ValueList& list) {
    const ListStorage& storage = storageOf(kind);
    WriteBatch batch(file);
    batch.write(storage.section, storage.countKey, formatSettingNumber(list.count()));
    // Sorting yields a copy of the same length, so the count queued above matches the entries that
    // follow. An empty list writes only its count.
    const QList<ValueEntry> sorted = list.sortedByValue();
    for (int i = 1; i <= int(sorted.size()); ++i)
        batch.write(storage.section, entryKey(storage.entryPrefix, i),
                    joinFields({sorted[i - 1].name, formatSettingNumber(sorted[i - 1].value)}));
    return batch.commit();
}

} // namespace settings

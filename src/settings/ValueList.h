// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three user lists (standard distances, distance-grid and time-grid entries): at most
// MaxEntries names with a value each, kept in ascending order of value through SortByValue.

#include "settings/SettingsFile.h"

#include <QList>
#include <QString>

#include <vector>

namespace settings {

inline constexpr int MaxEntries = 50;

struct ValueEntry {
    QString name;
    double value = 0; // kilometres or seconds
};

// Fills order (1-based positions into values, order[0] unused) with the ascending order of
// values[1..n] by a selection sort: ties keep the earlier position as the minimum, but an
// exchange can move a later tie ahead of an earlier one.
void SortByValue(int n, const std::vector<double>& values, std::vector<int>& order);

enum class ListKind { Courses, TimeGrid, DistanceGrid };

// The one of three things that belongs to the list.
template <typename T> T& byList(ListKind kind, T& courses, T& distanceGrid, T& timeGrid) {
    switch (kind) {
    case ListKind::Courses:
        return courses;
    case ListKind::DistanceGrid:
        return distanceGrid;
    case ListKind::TimeGrid:
        return timeGrid;
    }
    return courses;
}

struct ListStorage {
    QString section;
    QString countKey;
    QString entryPrefix;
};
const ListStorage& storageOf(ListKind kind);

class ValueList {
public:
    int count() const { return int(m_entries.size()); }
    bool isFull() const { return count() >= MaxEntries; }
    const ValueEntry& at(int position) const { return m_entries.at(position - 1); } // 1-based
    const QList<ValueEntry>& entries() const { return m_entries; }
    QStringList names() const;

    void append(ValueEntry entry) { m_entries.append(std::move(entry)); }
    void removeAt(int position) { m_entries.removeAt(position - 1); } // 1-based
    // The entries in the order SortByValue gives.
    QList<ValueEntry> sortedByValue() const;

private:
    QList<ValueEntry> m_entries;
};

// A count beyond MaxEntries (a damaged file) loads the first MaxEntries entries.
ValueList LoadList(const SettingsFile& file, ListKind kind);
// Writes the count, then entries 1 to count in SortByValue's order. Higher entries left from a
// longer list stay in the file and are never read.
SaveResult SaveList(const SettingsFile& file, ListKind kind, const ValueList& list);

inline ValueList LoadCourses(const SettingsFile& f) {
    return LoadList(f, ListKind::Courses);
}
inline ValueList LoadTimeGrid(const SettingsFile& f) {
    return LoadList(f, ListKind::TimeGrid);
}
inline ValueList LoadDistanceGrid(const SettingsFile& f) {
    return LoadList(f, ListKind::DistanceGrid);
}
inline SaveResult SaveCourses(const SettingsFile& f, const ValueList& l) {
    return SaveList(f, ListKind::Courses, l);
}
inline SaveResult SaveTimeGrid(const SettingsFile& f, const ValueList& l) {
    return SaveList(f, ListKind::TimeGrid, l);
}
inline SaveResult SaveDistanceGrid(const SettingsFile& f, const ValueList& l) {
    return SaveList(f, ListKind::DistanceGrid, l);
}

} // namespace settings

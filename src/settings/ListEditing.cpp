// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ListEditing.h"

#include "pace/TimeText.h"

#include <cmath>

namespace settings {
namespace {

QString maxEntriesText() {
    return QString::fromStdString(pace::FormatPicture(MaxEntries, "###"));
}

QString overMaximum(const QString& what) {
    return QStringLiteral("OVER MAXIMUM: A maximum of %1 %2").arg(maxEntriesText(), what);
}

ListEdit refused(const QString& message) {
    ListEdit edit;
    edit.messages << message;
    return edit;
}

// The distance typed, in kilometres: converted from miles unless km is selected.
double kilometresFrom(const QString& text, bool kmSelected) {
    const double distance = parseSettingNumber(text);
    return kmSelected ? distance : distance * pace::KmPerMile;
}

// Above zero and finite: a distance like "1e999" reads as an infinity, which no grid can show.
bool isUsableValue(double value) {
    return value > 0 && std::isfinite(value);
}

// A name reads back whole only when the separator written after it is the entry's first one:
// not when it holds the separator, nor when it ends in a part of it ("x|!klv!").
std::optional<QString> nameRefusal(const QString& name) {
    if ((name + FieldSeparator).indexOf(FieldSeparator) == name.size())
        return std::nullopt;
    return QStringLiteral("INVALID ENTRY: A description cannot contain \"%1\" nor end in a part of it: the "
                          "settings file separates its fields with that text")
        .arg(FieldSeparator);
}

// Saves the list in ascending order of value and reads it back, so that memory holds what the
// file holds; a failed save keeps the sorted list in memory instead.
SaveResult saveAndReload(const SettingsFile& file, ListKind kind, ValueList& list) {
    const SaveResult failure = SaveList(file, kind, list);
    if (!failure) {
        list = LoadList(file, kind);
        return failure;
    }
    ValueList sorted;
    for (const ValueEntry& entry : list.sortedByValue())
        sorted.append(entry);
    list = sorted;
    return failure;
}

// The last check of every add, once the list's own have passed: a name that can be stored.
ListEdit addNamed(const SettingsFile& file, ListKind kind, ValueList& list, const QString& name,
                  double value) {
    if (const std::optional<QString> refusal = nameRefusal(name))
        return refused(*refusal);
    list.append({name, value});
    ListEdit edit;
    edit.changed = true;
    edit.saveFailure = saveAndReload(file, kind, list);
    return edit;
}

} // namespace

std::optional<QString> OpeningMessage(const ValueList& list) {
    if (!list.isFull())
        return std::nullopt;
    return QStringLiteral(
               "OVER MAXIMUM: The Maximum number (%1) of entries have already been defined. You must "
               "delete entries")
        .arg(maxEntriesText());
}

ListEdit AddStandardDistance(const SettingsFile& file, ValueList& courses, const QString& name,
                             const QString& distanceText, bool kmSelected) {
    ListEdit edit;
    if (courses.isFull())
        edit.messages << overMaximum(QStringLiteral("distances can be defined"));
    const double km = kilometresFrom(distanceText, kmSelected);
    if (!isUsableValue(km))
        edit.messages << QStringLiteral("INVALID ENTRY: Distance must be greater than zero");
    if (!edit.messages.isEmpty())
        return edit;
    return addNamed(file, ListKind::Courses, courses, name, km);
}

ListEdit AddDistanceGridEntry(const SettingsFile& file, ValueList& grid, const QString& name, double km) {
    if (grid.isFull())
        return refused(overMaximum(QStringLiteral("distances can be in the grid")));
    return addNamed(file, ListKind::DistanceGrid, grid, name, km);
}

ListEdit AddTimeGridEntry(const SettingsFile& file, ValueList& grid, const QString& name, double seconds) {
    if (grid.isFull())
        return refused(overMaximum(QStringLiteral("time entries can be defined")));
    return addNamed(file, ListKind::TimeGrid, grid, name, seconds);
}

ListEdit AddListEntry(ListKind kind, const SettingsFile& file, ValueList& list, const AddInput& input) {
    switch (kind) {
    case ListKind::Courses:
        return AddStandardDistance(file, list, input.name, input.valueText, input.kmSelected);
    case ListKind::DistanceGrid: {
        const double km = kilometresFrom(input.valueText, input.kmSelected);
        if (!isUsableValue(km))
            return refused(QStringLiteral("INVALID ENTRY: You must enter a distance greater than zero"));
        return AddDistanceGridEntry(file, list, input.name, km);
    }
    case ListKind::TimeGrid: {
        // A time whose hours or minutes overflow 16 bits has no value and is refused as well.
        const std::string timeText = input.valueText.toStdString();
        const std::optional<double> seconds = pace::ParseTimeText(timeText);
        const QString refusal = QStringLiteral("You must enter a time greater than zero");
        if (!seconds)
            return refused(refusal + QStringLiteral("\n\r") +
                           QString::fromStdString(pace::UnreadableTimeReason(timeText)));
        if (!isUsableValue(*seconds))
            return refused(refusal);
        return AddTimeGridEntry(file, list, input.name, *seconds);
    }
    }
    return {};
}

ListEdit RemoveListEntry(ListKind kind, const SettingsFile& file, ValueList& list, int selectedRow) {
    // A row past the end cannot be selected while the list box mirrors the list; treat it as
    // no selection rather than remove something else.
    if (selectedRow < 0 || (list.count() > 0 && selectedRow >= list.count()))
        return refused(QStringLiteral("To remove an entry, you must click on an item in the list box"));
    if (list.count() == 0)
        return refused(QStringLiteral("You must add an entry before you can remove an entries"));
    list.removeAt(selectedRow + 1);
    ListEdit edit;
    edit.changed = true;
    edit.saveFailure = saveAndReload(file, kind, list);
    return edit;
}

} // namespace settings

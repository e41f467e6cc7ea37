// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Adding and removing entries of the three user lists: the checks with their messages, and the
// save and reload through the settings file that follows every change. No windows here: each
// operation returns what to tell the user, and the editor window shows it under its own title.
//
// After a change the list holds what the file holds (ascending by value). When the save fails
// the list keeps the change, sorted, in memory and the failure is handed back for reporting.

#include "settings/SettingsFile.h"
#include "settings/ValueList.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace settings {

struct ListEdit {
    QStringList messages;   // refusals, in the order they are shown
    bool changed = false;   // an entry was added or removed
    SaveResult saveFailure; // set when changed but the settings file could not be written
};

// What an add window offers: the description, the value as typed and the unit buttons' state.
struct AddInput {
    QString name;
    QString valueText;
    bool kmSelected = true; // unused for time entries
};

// The notice of an add window that opens on a full list (the window opens anyway).
std::optional<QString> OpeningMessage(const ValueList& list);

// Both checks (full list, distance not above zero) always run, so both messages can come.
ListEdit AddStandardDistance(const SettingsFile& file, ValueList& courses, const QString& name,
                             const QString& distanceText, bool kmSelected);
ListEdit AddDistanceGridEntry(const SettingsFile& file, ValueList& grid, const QString& name, double km);
ListEdit AddTimeGridEntry(const SettingsFile& file, ValueList& grid, const QString& name, double seconds);

// An add window's "Add Entry": reads the value as that list's window does (a distance text,
// converted from miles unless km is selected, or a time text) and adds it.
ListEdit AddListEntry(ListKind kind, const SettingsFile& file, ValueList& list, const AddInput& input);

// A removal window's "Remove Selection": selectedRow is the 0-based row of its list box, -1
// when no row is selected. Removes entry selectedRow + 1, then saves and reloads.
ListEdit RemoveListEntry(ListKind kind, const SettingsFile& file, ValueList& list, int selectedRow);

} // namespace settings

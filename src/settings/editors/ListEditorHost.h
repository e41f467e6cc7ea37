// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the list editor windows need from the program around them: the user, the settings file,
// the lists in memory, and someone to refresh what shows a list once it has changed.

#include "platform/UiServices.h"
#include "settings/SettingsFile.h"
#include "settings/ValueList.h"

#include <QString>

namespace settings {

enum class ListChange { Added, Removed };

class ListEditorHost {
public:
    virtual ~ListEditorHost() = default;
    virtual platform::UiServices& ui() = 0;
    virtual const SettingsFile& settingsFile() = 0;
    virtual ValueList& list(ListKind kind) = 0;
    // An entry was added or removed: the list is saved and reloaded (or, after a failed save,
    // kept in memory); refill the distance box or the grid that shows it.
    virtual void listChanged(ListKind kind, ListChange change) = 0;
    virtual void reportSaveFailure(const QString& title, const SaveResult& failure) = 0;
};

} // namespace settings

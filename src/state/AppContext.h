// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The host services and the settings file every window of the main program works with: the
// one bundle a feature's controller or window takes (beside the program's state where it
// needs it), never re-made per feature.

#include "platform/Clock.h"
#include "platform/DriveMap.h"
#include "platform/HelpService.h"
#include "platform/TempFileService.h"
#include "platform/TextEditor.h"
#include "platform/UiServices.h"
#include "settings/SettingsFile.h"

namespace platform {
class PrintService; // on Qt Widgets: only the windows that print use it
}

namespace state {

struct AppContext {
    platform::UiServices& ui;
    platform::HelpService& help;
    platform::DriveMap& drives;
    const platform::Clock& clock;
    settings::SettingsFile settings;
    QString helpFile; // DOS path of KALVORA3.HLP in the program's directory
    platform::TextEditor& textEditor;
    platform::TempFileService& tempFiles;
    platform::PrintService& print;
};

} // namespace state

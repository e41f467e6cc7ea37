// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer's windows as a test sets them up: resources for the offscreen screen, a
// recording help service, the continue flag and QtInstallerUi over a scripted message box.

#include "installer/core/InstallerEnvironment.h"
#include "installer/script/ContinueFlag.h"
#include "installer/windows/QtInstallerUi.h"
#include "installer/windows/WindowResources.h"
#include "support/RecordingHelpService.h"
#include "support/ScriptedUiServices.h"

#include <gtest/gtest.h>

namespace windowstest {

struct WindowsUi {
    platform::RecordingHelpService help;
    installer::WindowResources resources =
        installer::WindowResources::forScreen(installer::InstallerEnvironment{}, help);
    installer::ContinueFlag flag;
    platform::ScriptedUiServices boxes;
    installer::QtInstallerUi ui{resources, flag, boxes};
};

class WindowsUiFixture : public ::testing::Test, protected WindowsUi {};

} // namespace windowstest

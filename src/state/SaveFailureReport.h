// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one message for a settings group that could not be written, shown by whichever window
// saved it: the program keeps working with the values in memory.

#include "settings/SettingsFile.h"
#include "state/AppContext.h"

class QWidget;

namespace state {

// Shows the failure (if any), titled with the saving window's title, over owner.
void ReportSaveFailure(const AppContext& context, const QString& title, const settings::SaveResult& result,
                       QWidget* owner);

} // namespace state

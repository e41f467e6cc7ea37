// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/WindowWiring.h"

#include "mainwin/MainForm.h"
#include "runlog/windows/RunLogController.h"

namespace mainwin {

void wireRunLog(MainForm& form, state::AppContext& context, state::ProgramState& state) {
    using runlog::RunLogController;
    // One controller serves the three menu items; the lambdas hold a plain pointer to it, so it
    // must live as long as they can be called.
    auto* log = new RunLogController(context, state, &form);
    form.setMenuHandler(QStringLiteral("MnuLogInfo"), [log] { log->openLogChoice(); });
    form.setMenuHandler(QStringLiteral("mnuUpdateLog"), [log] { log->openLogUpdate(); });
    form.setMenuHandler(QStringLiteral("MnuViewLog"), [log] { log->viewLog(); });
    // The signal's argument becomes the report title of a failed save.
    QObject::connect(log, &RunLogController::generalSettingsDue, &form, &MainForm::saveGeneralSettings);
}

} // namespace mainwin

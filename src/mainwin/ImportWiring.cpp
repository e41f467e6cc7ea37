// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/WindowWiring.h"

#include "importer/windows/ImportController.h"
#include "mainwin/MainForm.h"

namespace mainwin {

// Creates one import controller for both import menu items and sets their help topics. An imported
// run comes back through the runImported signal into MainForm::enterRun(), which fills the inputs
// and calculates. The handlers hold a bare pointer, so the controller must live as long as they
// do.
void wireImports(MainForm& form, state::AppContext& context, state::ProgramState& state) {
    using importer::ImportController;
    auto* imports = new ImportController(context, state, &form);
    // F1 on a highlighted item opens the topic of what it opens.
    form.menuAction(QStringLiteral("MnuImportRun"))
        ->setProperty("helpContext", ImportController::ImportRunHelpContext);
    form.menuAction(QStringLiteral("MnuImportLog"))
        ->setProperty("helpContext", ImportController::ImportLogHelpContext);
    form.setMenuHandler(QStringLiteral("MnuImportRun"), [imports] { imports->importRun(); });
    form.setMenuHandler(QStringLiteral("MnuImportLog"), [imports] { imports->importRunsIntoLog(); });
    QObject::connect(imports, &ImportController::runImported, &form, &MainForm::enterRun);
}

} // namespace mainwin

// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/WindowWiring.h"

#include "analysis/windows/CsvExportController.h"
#include "analysis/windows/FatigueController.h"
#include "analysis/windows/FatigueFrm.h"
#include "analysis/windows/RacePredictorController.h"
#include "analysis/windows/RacePredictorFrm.h"
#include "analysis/windows/TotalsController.h"
#include "analysis/windows/TotalsFrm.h"
#include "mainwin/MainForm.h"

namespace mainwin {

// Creates the controllers for the race predictor, the totals, the fatigue factor and the CSV
// export, and ties them to their menu items. The handlers hold bare controller pointers, so the
// controllers must live as long as the form's menu actions. Signals run both ways: an accepted
// calculation is passed on to the predictor, and a correction chosen through the fatigue
// controller comes back into the main form.
void wireAnalyses(MainForm& form, state::AppContext& context, state::ProgramState& state) {
    // F1 on a highlighted item opens the topic of what it opens.
    const std::pair<const char*, int> itemContexts[] = {
        {"MnuPredictor", analysis::RacePredictorFrm::HelpContext},
        {"MnuTotals", analysis::TotalsFrm::HelpContext},
        {"MnuFatigue", analysis::FatigueFrm::HelpContext},
        {"MnuExportLog", analysis::CsvExportController::HelpContext},
        {"MnuExportSearch", analysis::CsvExportController::HelpContext},
    };
    for (const auto& [item, helpContext] : itemContexts)
        form.menuAction(QString::fromLatin1(item))->setProperty("helpContext", helpContext);

    auto* predictor = new analysis::RacePredictorController(state, &form);
    form.setMenuHandler(QStringLiteral("MnuPredictor"), [predictor] { predictor->open(); });
    QObject::connect(&form, &MainForm::calculationAccepted, predictor,
                     &analysis::RacePredictorController::followCalculation);

    auto* totals = new analysis::TotalsController(context, state, &form);
    form.setMenuHandler(QStringLiteral("MnuTotals"), [totals] { totals->open(); });

    auto* fatigue = new analysis::FatigueController(context, state, &form);
    form.setMenuHandler(QStringLiteral("MnuFatigue"), [fatigue] { fatigue->open(); });
    QObject::connect(fatigue, &analysis::FatigueController::correctionChosen, &form,
                     [&form, &state](const QString& text) {
                         // The text goes in first because calculate() reads it from the box.
                         // Before the first accepted calculation it only waits there, so that
                         // choosing a correction does not start a calculation the user has not
                         // asked for.
                         form.setCorrectionText(text);
                         if (state.hasCalculated())
                             form.calculate();
                     });

    auto* csv = new analysis::CsvExportController(context, state, &form);
    // One controller serves both export items.
    form.setMenuHandler(QStringLiteral("MnuExportLog"), [csv] { csv->exportLog(); });
    form.setMenuHandler(QStringLiteral("MnuExportSearch"), [csv] { csv->exportSearchListing(); });
}

} // namespace mainwin

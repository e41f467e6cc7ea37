#include "mainwin/WindowWiring.h"

#include "calculators/CalculatorFrm.h"
#include "calculators/TwoThreeFrm.h"
#include "mainwin/MainForm.h"
#include "platform/widgets/ModalWindow.h"

namespace mainwin {

// Both windows are made once and kept: "Quit" hides them, and the next opening shows them again.
void wireCalculators(MainForm& form, state::AppContext& context) {
    auto* calculator = new calculators::CalculatorFrm(context.ui, &form);
    auto* twoOfThree = new calculators::TwoThreeFrm(context.ui, context.help, context.helpFile, &form);
    form.setMenuHandler(QStringLiteral("MnuCalculator"), [calculator] { platform::showModal(calculator); });
    form.setMenuHandler(QStringLiteral("MnuTwoOfThree"), [twoOfThree] { platform::showModal(twoOfThree); });
}

} // namespace mainwin

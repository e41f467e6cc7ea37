// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/WindowWiring.h"

#include "calculators/windows/CalculatorFrm.h"
#include "calculators/windows/TwoThreeFrm.h"
#include "mainwin/MainForm.h"
#include "platform/widgets/ModalWindow.h"

namespace mainwin {

// "Quit" hides either window, and the next opening shows it again.
void wireCalculators(MainForm& form, state::AppContext& context) {
    // Shared by both menu items, so the two windows open in the same modal way.
    const auto show = [](QWidget* window) { platform::showModal(window); };
    // The factory can run after this function has returned. It holds the form and the context by
    // reference, so both must outlive the menu handler. The form is also the new window's parent,
    // which deletes it in the end.
    form.setMenuHandler(
        QStringLiteral("MnuCalculator"),
        openOnFirstUse<calculators::CalculatorFrm>(
            [&form, &context] { return new calculators::CalculatorFrm(context.ui, &form); }, show));
    form.setMenuHandler(QStringLiteral("MnuTwoOfThree"),
                        openOnFirstUse<calculators::TwoThreeFrm>(
                            [&form, &context] {
                                return new calculators::TwoThreeFrm(context.ui, context.help,
                                                                    context.helpFile, &form);
                            },
                            show));
}

} // namespace mainwin

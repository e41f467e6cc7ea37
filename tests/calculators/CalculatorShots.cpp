// SPDX-License-Identifier: GPL-3.0-or-later
// Shows one calculator window for a screenshot:
//   calculators_shots calculator [typed keys]
//   calculators_shots twothree [distance time pace [calculate]]
#include "calculators/windows/CalculatorFrm.h"
#include "calculators/windows/TwoThreeFrm.h"

#include "support/RecordingHelpService.h"
#include "support/ScriptedUiServices.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Opens the window picked by the first argument, feeds it the remaining ones as a user would enter
// them, and stays in the event loop until it is closed. A first word other than "twothree", or
// none, gives the calculator.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    platform::ScriptedUiServices ui;
    platform::RecordingHelpService help;
    const QString helpFile = QStringLiteral("C:\\KALVORA\\KALVORA3.HLP");
    if (args.value(1) == QLatin1String("twothree")) {
        calculators::TwoThreeFrm window(ui, help, helpFile);
        window.show();
        // value() yields an empty string for an argument left out, so that box is simply blank.
        window.findChild<QLineEdit*>(QStringLiteral("DistanceBox"))->setText(args.value(2));
        window.findChild<QLineEdit*>(QStringLiteral("TimeBox"))->setText(args.value(3));
        window.findChild<QLineEdit*>(QStringLiteral("PaceBox"))->setText(args.value(4));
        // The program name counts as the first entry, so this asks for something after the pace;
        // its wording does not matter.
        if (args.size() > 5)
            window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        return app.exec();
    }
    calculators::CalculatorFrm window(ui);
    window.show();
    QTest::keyClicks(window.findChild<QPushButton*>(QStringLiteral("Number7")), args.value(2));
    return app.exec();
}

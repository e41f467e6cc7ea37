// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's calculation without its widgets: reading and checking the three inputs
// into the reference run, and the six result texts.

#include "settings/ValueList.h"
#include "state/ReferenceRun.h"

#include <QString>

#include <optional>

namespace mainwin {

inline const QString MainWindowTitle = QStringLiteral("Main Program Window");

using state::ReferenceRun;

struct MainInputs {
    QString distanceText;
    bool milesSelected = false;
    QString timeText;
    QString correctionText;
};

// Reads distance, time and correction in that order into run; a refused input sets inputError
// and returns the message to show (the values read before it stay in run).
std::optional<QString> ReadMainInputs(const MainInputs& inputs, const settings::ValueList& courses,
                                      ReferenceRun& run);

struct ResultTexts {
    QString kmDistance, miDistance, kmPace, miPace, kph, mph;
};
// Each text centred in 14 characters.
ResultTexts ShowResults(const ReferenceRun& run);

} // namespace mainwin

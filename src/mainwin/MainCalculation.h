#pragma once
// The main window's calculation without its widgets: reading and checking the three inputs
// into the reference run, and the six result texts.

#include "settings/ValueList.h"

#include <QString>

#include <optional>

namespace mainwin {

inline const QString MainWindowTitle = QStringLiteral("Main Program Window");

// The reference run every window reads: time T0 in seconds, distance D0 in kilometres and
// the correction factor g, as the last calculation left them.
struct ReferenceRun {
    double T0 = 0;
    double D0 = 0;
    double g = 0.05;
    QString timeText;        // the time box's text as last read
    bool inputError = false; // the last calculation refused its input
};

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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/MainCalculation.h"

#include "pace/PaceModel.h"
#include "pace/TimeText.h"

#include <cmath>

namespace mainwin {
namespace {

constexpr int ResultWidth = 14;

QString centred(const std::string& text) {
    return QString::fromStdString(pace::CentreText(text, ResultWidth));
}

double correctionFrom(QString text) {
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    return pace::ReadNumber(text.toStdString()) / 100.0;
}

} // namespace

std::optional<QString> ReadMainInputs(const MainInputs& inputs, const settings::ValueList& courses,
                                      ReferenceRun& run) {
    run.inputError = false;

    std::optional<double> course;
    for (const settings::ValueEntry& entry : courses.entries())
        if (entry.name == inputs.distanceText)
            course = entry.value; // the last equal name wins
    double distance = 0;
    if (course) {
        distance = *course;
    } else {
        distance = pace::ReadNumber(inputs.distanceText.toStdString());
        if (inputs.milesSelected)
            distance *= pace::KmPerMile;
    }
    // Refused values never become the reference run: the log and the report read it later.
    if (!(distance > 0) || !std::isfinite(distance)) {
        run.inputError = true;
        return QStringLiteral("Sorry, you must enter a positve number for distance");
    }
    run.D0 = distance;

    run.timeText = inputs.timeText;
    // A time beyond the 16-bit hours and minutes cannot be read: refuse it like any other
    // unusable time instead of going on with the previous one, and say why, since the value
    // typed may well be positive.
    const std::string timeText = inputs.timeText.toStdString();
    const std::optional<double> seconds = pace::ParseTimeText(timeText);
    if (!seconds || !(*seconds > 0) || !std::isfinite(*seconds)) {
        run.inputError = true;
        const QString refusal = QStringLiteral("Sorry, you must enter a positive value for time");
        if (seconds)
            return refusal;
        return refusal + QStringLiteral("\n\r") +
               QString::fromStdString(pace::UnreadableTimeReason(timeText));
    }
    run.T0 = *seconds;

    // The realistic model is undefined at -100 % and below.
    const double g = correctionFrom(inputs.correctionText);
    if (!pace::IsValidCorrection(g)) {
        run.inputError = true;
        return QStringLiteral("Sorry, the pace correction must be greater than -100%");
    }
    run.g = g;
    return std::nullopt;
}

ResultTexts ShowResults(const ReferenceRun& run) {
    ResultTexts texts;
    texts.kmDistance = centred(pace::DistanceKmText(run.D0));
    texts.miDistance = centred(pace::DistanceMilesText(run.D0));
    texts.kmPace = centred(pace::PacePerKmText(run.T0, run.D0));
    texts.miPace = centred(pace::PacePerMileText(run.T0, run.D0));
    texts.kph = centred(pace::SpeedKmhText(run.T0, run.D0));
    texts.mph = centred(pace::SpeedMphText(run.T0, run.D0));
    return texts;
}

} // namespace mainwin

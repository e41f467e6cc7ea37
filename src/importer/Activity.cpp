// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/Activity.h"

#include <cmath>

namespace importer {

bool IsUsable(const Activity& activity) {
    return std::isfinite(activity.seconds) && std::isfinite(activity.kilometres) && activity.seconds > 0 &&
           activity.kilometres > 0;
}

bool IsRun(const Activity& activity) {
    return activity.sport.isEmpty() || activity.sport == RunningSport;
}

// A sport word of a file (a GPX track's <type>, a TCX Sport) in the words the FIT reader uses.
// Apps write a word ("running", "trail_running", "cycling", "Ride", "hiking", TCX's "Biking"):
// any kind of running is running, a ride of any kind cycling, another word that sport; a number
// (an app's own code) names none.
QString SportOfWord(const QString& word) {
    QString sport = word.trimmed().toLower().replace(QLatin1Char('_'), QLatin1Char(' '));
    bool isNumber = false;
    sport.toInt(&isNumber);
    if (isNumber)
        return {};
    if (sport.contains(QLatin1String("run")))
        return RunningSport;
    if (sport.contains(QLatin1String("cycl")) || sport.contains(QLatin1String("bik")) ||
        sport.contains(QLatin1String("ride")))
        return QStringLiteral("cycling");
    return sport;
}

} // namespace importer

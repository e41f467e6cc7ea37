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

} // namespace importer

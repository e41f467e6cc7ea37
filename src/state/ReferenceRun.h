// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reference run every window reads: time T0 in seconds, distance D0 in kilometres and
// the correction factor g, as the last calculation left them.

#include <QString>

namespace state {

struct ReferenceRun {
    double T0 = 0;
    double D0 = 0;
    double g = 0.05;
    QString timeText;        // the time box's text as last read
    bool inputError = false; // the last calculation refused its input
};

} // namespace state

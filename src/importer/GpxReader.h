// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each GPX track (<trk>) as a run of its own: its time from the first to the last timed point,
// its distance the geodesic length of each track segment, summed (the gap between segments is
// not run). Read as a stream: memory does not grow with the track. A track whose timed points
// span much less than its length has no time for its distance and is refused.

#include "importer/Activity.h"

#include <QByteArray>

class QIODevice;

namespace importer {

// Below this share of the track's length between its first and its last timed point, the
// times do not tell how long the run took.
inline constexpr double MinTimedShare = 0.95;

ReadResult ReadGpx(QIODevice& device);
ReadResult ReadGpx(const QByteArray& bytes);

} // namespace importer

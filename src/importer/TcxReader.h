// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The activities of a TCX file, one run each: the sum of its laps' own totals (time and
// distance), and for a lap without them, what its track points give (the time from the first
// to the last point; the last point's distance, else the geodesic length of its positions),
// and the sport its Sport attribute names. Read as a stream.

#include "importer/Activity.h"

#include <QByteArray>

class QIODevice;

namespace importer {

ReadResult ReadTcx(QIODevice& device);
ReadResult ReadTcx(const QByteArray& bytes);

} // namespace importer

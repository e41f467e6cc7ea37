#pragma once
// A GPX track as one run: its time from the first to the last timed point, its distance the
// geodesic length of each track segment, summed (the gap between segments is not run).

#include "importer/Activity.h"

#include <QByteArray>

namespace importer {

ReadResult ReadGpx(const QByteArray& bytes);

} // namespace importer

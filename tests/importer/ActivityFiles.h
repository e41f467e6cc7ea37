// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Activity files made in the tests: a GPX track of known length, TCX documents with laps.

#include <QByteArray>
#include <QList>

#include <functional>

namespace testsupport {

struct GpxPoint {
    double latitude;
    double longitude;
    const char* time; // nullptr: no <time>
};

// A <gpx> with one track; each inner list is a segment.
QByteArray GpxTrack(const QList<QList<GpxPoint>>& segments);

// A track along the equator from 0 to 0.1 degrees east in ten steps of ten seconds from
// 2024-05-01T07:30:00Z: 11131.949 m (a tenth of a degree of the equator) in 100 s.
QByteArray EquatorGpx();
// Points every 0.0001395 degrees along the equator (15.53 m apart) from 2024-05-01T07:00:00Z,
// one a second; timed(i) tells whether point i keeps its <time>, as apps write after a GPS or
// clock dropout.
QByteArray PartlyTimedGpx(int count, const std::function<bool(int)>& timed);

inline constexpr double EquatorTenthDegreeMetres = 6378137.0 * 3.14159265358979323846 / 1800.0;

} // namespace testsupport

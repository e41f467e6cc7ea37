// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActivityFiles.h"

#include <QDateTime>
#include <QString>

namespace testsupport {

// Builds GPX text in memory from lists of points. The two functions after it compute points along
// the equator, one at an even pace and one with times left out, and pass them here as a single
// segment.
QByteArray GpxTrack(const QList<QList<GpxPoint>>& segments) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                     " <metadata><time>2000-01-01T00:00:00Z</time></metadata>\n <trk><name>Run</name>\n";
    for (const QList<GpxPoint>& segment : segments) {
        xml += "  <trkseg>\n";
        for (const GpxPoint& point : segment) {
            // Seven decimals are just enough to write the 0.0001395 degree step exactly.
            xml += QStringLiteral("   <trkpt lat=\"%1\" lon=\"%2\"><ele>12.5</ele>")
                       .arg(point.latitude, 0, 'f', 7)
                       .arg(point.longitude, 0, 'f', 7)
                       .toUtf8();
            if (point.time)
                xml += QByteArray("<time>") + point.time + "</time>";
            xml += "</trkpt>\n";
        }
        xml += "  </trkseg>\n";
    }
    return xml + " </trk>\n</gpx>\n";
}

QByteArray EquatorGpx() {
    // One time for each of the eleven points that bound the ten steps; the table and the loop
    // limit must change together.
    static const char* times[] = {"2024-05-01T07:30:00Z", "2024-05-01T07:30:10Z", "2024-05-01T07:30:20Z",
                                  "2024-05-01T07:30:30Z", "2024-05-01T07:30:40Z", "2024-05-01T07:30:50Z",
                                  "2024-05-01T07:31:00Z", "2024-05-01T07:31:10Z", "2024-05-01T07:31:20Z",
                                  "2024-05-01T07:31:30Z", "2024-05-01T07:31:40Z"};
    QList<GpxPoint> points;
    for (int i = 0; i <= 10; ++i)
        points.append({0.0, i * 0.01, times[i]});
    return GpxTrack({points});
}

QByteArray PartlyTimedGpx(int count, const std::function<bool(int)>& timed) {
    // Owns the text that the points refer to by raw pointer, so it must live until GpxTrack
    // returns. Times are made for untimed points too, so a dropout leaves a gap: without point 2,
    // 07:00:01 is followed by 07:00:03.
    QList<QByteArray> times;
    QList<GpxPoint> points;
    for (int i = 0; i < count; ++i)
        times
            << QDateTime(QDate(2024, 5, 1), QTime(7, 0), Qt::UTC).addSecs(i).toString(Qt::ISODate).toLatin1();
    for (int i = 0; i < count; ++i)
        points.append({0.0, i * 0.0001395, timed(i) ? times[i].constData() : nullptr});
    return GpxTrack({points});
}

} // namespace testsupport

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading one activity file of any kind we know: GPX, TCX or FIT, told apart by the name's
// extension and, for other names, by the content.

#include "importer/Activity.h"

#include <QByteArray>
#include <QString>

namespace importer {

enum class ActivityKind { Unknown, Gpx, Tcx, Fit };

// Files larger than this are refused before they are read. GPX and TCX are read as streams, in
// memory that does not grow with the file, so only a size no export reaches bounds them (a
// 36-hour race at a point a second with heart rate and cadence is some 75 MB of TCX); a FIT
// file is read whole, and no watch writes one of more than a few megabytes.
qint64 MaxActivityFileBytes(ActivityKind kind);

ActivityKind KindOf(const QString& fileName, const QByteArray& content);
ReadResult ReadActivity(const QString& fileName, const QByteArray& content);
// Reads the file at the host path; an unreadable or oversized file, or anything that is not a
// regular file (a FIFO, a device, a folder), is a failure like any other.
ReadResult ReadActivityFile(const QString& hostPath);

// The filter of the open dialogs: "Activity Files (*.gpx *.tcx *.fit)|...".
inline const QString ActivityFileFilter =
    QStringLiteral("Activity Files (*.gpx *.tcx *.fit)|*.gpx;*.tcx;*.fit|All Files (*.*)|*.*");

// The run as the main window's boxes take it typed: «1:02:03.45», and the kilometres with every
// digit the number needs to read back as itself («0.15756»), so that the main window and the
// log import give one pace.
QString TimeBoxText(double seconds);
QString DistanceBoxText(double kilometres);

} // namespace importer

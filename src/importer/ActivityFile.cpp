// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/ActivityFile.h"

#include "importer/FitReader.h"
#include "importer/GpxReader.h"
#include "importer/TcxReader.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace importer {

// Tells the kind of an activity file, limits its size and passes it to the matching reader, then
// formats a run's totals for the text boxes. KindOf() goes by the extension first and looks at the
// content only for other names, so a file with a known extension goes to that reader whatever it
// holds. ReadActivity() and ReadActivityFile() differ only in where the bytes come from; both end
// in readDevice(), which checks for empty and oversized input before any reader runs.
ActivityKind KindOf(const QString& fileName, const QByteArray& content) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("gpx"))
        return ActivityKind::Gpx;
    if (suffix == QLatin1String("tcx"))
        return ActivityKind::Tcx;
    if (suffix == QLatin1String("fit"))
        return ActivityKind::Fit;
    if (content.size() >= 12 && content.mid(8, 4) == QByteArrayLiteral(".FIT"))
        return ActivityKind::Fit;
    const QByteArray start = content.left(4096);
    if (start.contains("<gpx"))
        return ActivityKind::Gpx;
    if (start.contains("<TrainingCenterDatabase"))
        return ActivityKind::Tcx;
    return ActivityKind::Unknown;
}

// Unknown kinds get the larger limit as well; below it they are refused by readContent().
qint64 MaxActivityFileBytes(ActivityKind kind) {
    constexpr qint64 MiB = 1024 * 1024;
    return kind == ActivityKind::Fit ? 64 * MiB : 1024 * MiB;
}

namespace {

ReadResult readContent(ActivityKind kind, QIODevice& content) {
    switch (kind) {
    case ActivityKind::Gpx:
        return ReadGpx(content);
    case ActivityKind::Tcx:
        return ReadTcx(content);
    case ActivityKind::Fit:
        return ReadFit(content.readAll());
    case ActivityKind::Unknown:
        break;
    }
    return ReadResult::failure(QStringLiteral("It is not a GPX, TCX or FIT file."));
}

// The kind from the name, else from the first bytes (peeked, so the reader starts at the start).
ReadResult readDevice(const QString& fileName, QIODevice& device) {
    const QByteArray start = device.peek(4096);
    // Blank input counts as empty only if the peeked bytes are all there is. A file that starts
    // with 4096 blanks and goes on is passed to the kind check.
    if (start.trimmed().isEmpty() && device.size() <= start.size())
        return ReadResult::failure(QStringLiteral("It is empty."));
    const ActivityKind kind = KindOf(fileName, start);
    if (device.size() > MaxActivityFileBytes(kind))
        return ReadResult::failure(
            QStringLiteral("It is too large for an activity file (%1 bytes).").arg(device.size()));
    return readContent(kind, device);
}

} // namespace

ReadResult ReadActivity(const QString& fileName, const QByteArray& content) {
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    return readDevice(fileName, buffer);
}

ReadResult ReadActivityFile(const QString& hostPath) {
    platform::RegularFile opened(hostPath, platform::RegularFile::Access::Read);
    if (!opened.isOpen())
        return ReadResult::failure(opened.sentence());
    // The already opened file is handed over instead of being opened again by path, so what is
    // read is what was checked.
    QFile file;
    if (!opened.handTo(file))
        return ReadResult::failure(opened.sentence());
    ReadResult read = readDevice(QFileInfo(hostPath).fileName(), file);
    // A read error can look like an ordinary end of data to a reader, so a success is checked
    // against the device as well. A reader's own failure keeps its message.
    if (read.ok() && file.error() != QFileDevice::NoError)
        return ReadResult::failure(QStringLiteral("It cannot be read: %1.").arg(file.errorString()));
    return read;
}

QString TimeBoxText(double seconds) {
    // Rounds once, before splitting, so that a carry reaches the minutes: 59.996 s becomes 6000
    // hundredths and "0:01:00.00", never 60 in the seconds place.
    const long long hundredths = std::llround(seconds * 100);
    const long long wholeSeconds = hundredths / 100;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(wholeSeconds / 3600)
        .arg(wholeSeconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(wholeSeconds % 60, 2, 10, QLatin1Char('0'))
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QString DistanceBoxText(double kilometres) {
    // The 'f' format keeps small and large values out of exponent notation.
    return QString::number(kilometres, 'f', QLocale::FloatingPointShortest);
}

} // namespace importer

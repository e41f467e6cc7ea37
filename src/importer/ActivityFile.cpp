#include "importer/ActivityFile.h"

#include "importer/FitReader.h"
#include "importer/GpxReader.h"
#include "importer/TcxReader.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace importer {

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

ReadResult ReadActivity(const QString& fileName, const QByteArray& content) {
    if (content.trimmed().isEmpty())
        return ReadResult::failure(QStringLiteral("It is empty."));
    switch (KindOf(fileName, content)) {
    case ActivityKind::Gpx:
        return ReadGpx(content);
    case ActivityKind::Tcx:
        return ReadTcx(content);
    case ActivityKind::Fit:
        return ReadFit(content);
    case ActivityKind::Unknown:
        break;
    }
    return ReadResult::failure(QStringLiteral("It is not a GPX, TCX or FIT file."));
}

ReadResult ReadActivityFile(const QString& hostPath) {
    QFile file(hostPath);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::failure(QStringLiteral("It cannot be read: %1.").arg(file.errorString()));
    if (file.size() > MaxActivityFileBytes)
        return ReadResult::failure(
            QStringLiteral("It is too large for an activity file (%1 bytes).").arg(file.size()));
    const QByteArray content = file.read(MaxActivityFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return ReadResult::failure(QStringLiteral("It cannot be read: %1.").arg(file.errorString()));
    return ReadActivity(QFileInfo(hostPath).fileName(), content);
}

QString TimeBoxText(double seconds) {
    const long long hundredths = std::llround(seconds * 100);
    const long long wholeSeconds = hundredths / 100;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(wholeSeconds / 3600)
        .arg(wholeSeconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(wholeSeconds % 60, 2, 10, QLatin1Char('0'))
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QString DistanceBoxText(double kilometres) {
    return QString::number(kilometres, 'f', 3);
}

} // namespace importer

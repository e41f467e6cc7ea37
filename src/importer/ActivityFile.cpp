// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/ActivityFile.h"

#include "importer/FitReader.h"
#include "importer/GpxReader.h"
#include "importer/TcxReader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    if (start.trimmed().isEmpty() && device.size() <= start.size())
        return ReadResult::failure(QStringLiteral("It is empty."));
    return readContent(KindOf(fileName, start), device);
}

QString systemReason(int error) {
    return QStringLiteral("It cannot be read: %1.").arg(qt_error_string(error));
}

// Closes the descriptor unless a QFile took it over.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

ReadResult ReadActivity(const QString& fileName, const QByteArray& content) {
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    return readDevice(fileName, buffer);
}

ReadResult ReadActivityFile(const QString& hostPath) {
    // Without O_NONBLOCK a FIFO's open waits for a writer for ever; only a regular file is read.
    Descriptor descriptor{::open(QFile::encodeName(hostPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (descriptor.fd < 0)
        return ReadResult::failure(systemReason(errno));
    struct stat status {};
    if (::fstat(descriptor.fd, &status) != 0)
        return ReadResult::failure(systemReason(errno));
    if (!S_ISREG(status.st_mode))
        return ReadResult::failure(
            S_ISDIR(status.st_mode) ? QStringLiteral("It is a folder, not a file.")
                                    : QStringLiteral("It is not a regular file (a pipe, socket or device)."));
    if (status.st_size > MaxActivityFileBytes)
        return ReadResult::failure(
            QStringLiteral("It is too large for an activity file (%1 bytes).").arg(qint64(status.st_size)));
    const int flags = ::fcntl(descriptor.fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(descriptor.fd, F_SETFL, flags & ~O_NONBLOCK);
    QFile file;
    if (!file.open(descriptor.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return ReadResult::failure(QStringLiteral("It cannot be read: %1.").arg(file.errorString()));
    descriptor.fd = -1;
    ReadResult read = readDevice(QFileInfo(hostPath).fileName(), file);
    if (read.ok() && file.error() != QFileDevice::NoError)
        return ReadResult::failure(QStringLiteral("It cannot be read: %1.").arg(file.errorString()));
    return read;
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
    return QString::number(kilometres, 'f', QLocale::FloatingPointShortest);
}

} // namespace importer

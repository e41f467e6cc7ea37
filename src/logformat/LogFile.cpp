// SPDX-License-Identifier: GPL-3.0-or-later
#include "logformat/LogFile.h"

#include "platform/HostBytes.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace logformat {
namespace {

std::optional<QString> makeFolder(const QString& hostFolder) {
    std::error_code error;
    std::filesystem::create_directories(
        std::filesystem::path(platform::HostBytes(hostFolder).toStdString()), error);
    if (!error)
        return std::nullopt;
    return QStringLiteral("Its folder cannot be created: %1.").arg(QString::fromStdString(error.message()));
}

// True when the file's last line has no line break yet (an editor may leave it so), so that
// bytes appended now would run on into it. A file that cannot be read is taken as ending one.
bool endsInsideALine(const QString& hostPath) {
    platform::RegularFile opened(hostPath, platform::RegularFile::Access::Read);
    QFile file;
    char last = 0;
    return opened.isOpen() && opened.handTo(file) && file.size() > 0 && file.seek(file.size() - 1) &&
           file.getChar(&last) && last != '\n' && last != '\r';
}

} // namespace

std::optional<QString> AppendToFile(const QString& hostPath, const QByteArray& bytes) {
    if (hostPath.isEmpty())
        return QStringLiteral("Its drive is not available.");
    if (const std::optional<QString> problem = makeFolder(QFileInfo(hostPath).absolutePath()))
        return problem;

    // Unbuffered, so that the line goes to the file in a single write that can be checked; a
    // FIFO or a device in the log's place is refused rather than waited on.
    platform::RegularFile opened(hostPath, platform::RegularFile::Access::Append);
    QFile file;
    if (!opened.isOpen() || !opened.handTo(file))
        return opened.sentence();
    const QByteArray line = endsInsideALine(hostPath) ? "\r\n" + bytes : bytes;
    const qint64 oldSize = file.size();
    const qint64 written = file.write(line);
    if (written == line.size() && file.size() == oldSize + line.size())
        return std::nullopt;

    const QString reason = file.error() != QFileDevice::NoError
                               ? file.errorString()
                               : QStringLiteral("only part of the line was written");
    // Take back whatever part of the line did get written.
    if (file.size() != oldSize && !file.resize(oldSize))
        return QStringLiteral("It cannot be written (%1), and the part written could not be removed: %2.")
            .arg(reason, file.errorString());
    return QStringLiteral("It cannot be written: %1.").arg(reason);
}

} // namespace logformat

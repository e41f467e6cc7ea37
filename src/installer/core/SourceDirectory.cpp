// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/SourceDirectory.h"

#include "platform/DriveMap.h"

#include <QFileInfo>

namespace installer {

QString sourceDirectoryOf(const QString& dosPath) {
    qsizetype end = dosPath.size();
    while (end > 2 && dosPath[end - 1] != QLatin1Char('\\'))
        --end;
    return dosPath.left(end);
}

namespace {

bool isDosPath(const QString& argument) {
    return argument.size() >= 2 && argument[0].isLetter() && argument[0].unicode() < 128 &&
           argument[1] == QLatin1Char(':');
}

} // namespace

QString commandLineToDosPath(const QString& argument, const platform::DriveMap& drives) {
    if (isDosPath(argument))
        return argument;
    const QFileInfo info(argument);
    QString dos = drives.toDosPath(info.absoluteFilePath());
    // A trailing slash says "directory" even when there is none, so that the message names it.
    if ((info.isDir() || argument.endsWith(QLatin1Char('/'))) && !dos.endsWith(QLatin1Char('\\')))
        dos += QLatin1Char('\\');
    return dos;
}

std::optional<QString> missingSource(const QString& argument, const platform::DriveMap& drives) {
    // Looked for as the installer will look for it: through the drive map, without regard to case.
    const QString host = drives.toHostPath(commandLineToDosPath(argument, drives));
    if (!host.isEmpty() && QFileInfo::exists(host))
        return std::nullopt;
    return QStringLiteral("there is no SOURCE %1; name the set's folder").arg(argument);
}

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/UnattendedDisks.h"

#include "platform/DriveMap.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace installer {
namespace {

// Finds the folder of a set's disk by trying three sources in turn: the folders given by label,
// the first disk's own folder, and the folders beside it that end in the disk's number. The label
// supplies that number, and a folder beside the first counts only if it holds the file asked for.
// Folders are passed on with a trailing backslash, so a file name can be appended directly.
QString withTrailingBackslash(const QString& folder) {
    return folder.endsWith(QLatin1Char('\\')) ? folder : folder + QLatin1Char('\\');
}

std::optional<int> trailingNumber(const QString& name) {
    static const QRegularExpression digits(QStringLiteral("(\\d+)$"));
    const QRegularExpressionMatch match = digits.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    // Digits beyond the range of int read as 0.
    return match.captured(1).toInt();
}

// The folders beside the first disk's whose names end in the number, by name, each with a
// trailing backslash.
QStringList foldersBeside(const platform::DriveMap& drives, const QString& firstFolder, int number) {
    QString first = firstFolder;
    while (first.endsWith(QLatin1Char('\\')))
        first.chop(1);
    // "C:\SET\DISK1" gives "C:\SET"; a first disk at a drive's root, "C:", leaves nothing, so it
    // has no neighbours.
    const QString parent = first.section(QLatin1Char('\\'), 0, -2);
    if (parent.isEmpty())
        return {};
    QStringList folders;
    const QDir host(drives.toHostPath(parent + QLatin1Char('\\')));
    for (const QString& name : host.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // Compared as numbers: for 2, "DISK2" and "DISK02" match but "DISK12" does not.
        if (trailingNumber(name) == number)
            folders << parent + QLatin1Char('\\') + name + QLatin1Char('\\');
    }
    return folders;
}

} // namespace

std::optional<int> diskNumber(const QString& label) {
    static const QRegularExpression afterDisk(QStringLiteral("\\bdisk\\s*#?\\s*(\\d+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch match = afterDisk.match(label); match.hasMatch())
        return match.captured(1).toInt();
    // Only non-digits may follow, which makes it the last number: "Set 1, part 3" gives 3.
    static const QRegularExpression anyNumber(QStringLiteral("(\\d+)\\D*$"));
    if (const QRegularExpressionMatch match = anyNumber.match(label); match.hasMatch())
        return match.captured(1).toInt();
    return std::nullopt;
}

std::optional<QString> diskFolder(const platform::DriveMap& drives, const QList<DiskFolder>& given,
                                  const DiskRequest& request) {
    for (const DiskFolder& disk : given) {
        if (disk.label.compare(request.label, Qt::CaseInsensitive) == 0)
            return withTrailingBackslash(disk.folder);
    }
    if (request.label.compare(request.firstLabel, Qt::CaseInsensitive) == 0)
        return withTrailingBackslash(request.firstFolder);
    const std::optional<int> number = diskNumber(request.label);
    if (!number)
        return std::nullopt;
    // The first in name order that holds the file wins.
    for (const QString& folder : foldersBeside(drives, request.firstFolder, *number)) {
        if (QFileInfo(drives.toHostPath(folder + request.file)).isFile())
            return folder;
    }
    return std::nullopt;
}

QString pathBelow(const QString& folder, const QString& source) {
    // The backslash keeps "C:\SET\DISK1" from matching "C:\SET\DISK10\FILE".
    const QString prefix = withTrailingBackslash(folder);
    if (source.startsWith(prefix, Qt::CaseInsensitive))
        return source.mid(prefix.size());
    return source.section(QLatin1Char('\\'), -1);
}

} // namespace installer

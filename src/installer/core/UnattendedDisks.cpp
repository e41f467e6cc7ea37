#include "installer/core/UnattendedDisks.h"

#include "platform/DriveMap.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace installer {
namespace {

QString withoutTrailingBackslash(QString folder) {
    while (folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    return folder;
}

// The source's path below the first disk's folder ("SUB\FILE"), or its file name.
QString pathOnDisk(const DiskRequest& request) {
    const QString first = withoutTrailingBackslash(request.sourceDirectory) + QLatin1Char('\\');
    if (request.source.startsWith(first, Qt::CaseInsensitive))
        return request.source.mid(first.size());
    return request.source.section(QLatin1Char('\\'), -1);
}

std::optional<int> trailingNumber(const QString& name) {
    static const QRegularExpression digits(QStringLiteral("(\\d+)$"));
    const QRegularExpressionMatch match = digits.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

// The folders beside the first disk's whose names end in the number, by name.
QStringList foldersBeside(const platform::DriveMap& drives, const QString& firstDisk, int number) {
    const QString parent = firstDisk.section(QLatin1Char('\\'), 0, -2);
    if (parent.isEmpty())
        return {};
    QStringList folders;
    const QDir host(drives.toHostPath(parent + QLatin1Char('\\')));
    for (const QString& name : host.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (trailingNumber(name) == number)
            folders << parent + QLatin1Char('\\') + name;
    }
    return folders;
}

} // namespace

std::optional<int> diskNumber(const QString& label) {
    static const QRegularExpression afterDisk(QStringLiteral("\\bdisk\\s*#?\\s*(\\d+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch match = afterDisk.match(label); match.hasMatch())
        return match.captured(1).toInt();
    static const QRegularExpression anyNumber(QStringLiteral("(\\d+)\\D*$"));
    if (const QRegularExpressionMatch match = anyNumber.match(label); match.hasMatch())
        return match.captured(1).toInt();
    return std::nullopt;
}

QString sourceOnDisk(const platform::DriveMap& drives, const QList<DiskFolder>& given, const DiskRequest& request) {
    const QString path = pathOnDisk(request);
    for (const DiskFolder& disk : given) {
        if (disk.label.compare(request.label, Qt::CaseInsensitive) == 0)
            return withoutTrailingBackslash(disk.folder) + QLatin1Char('\\') + path;
    }
    const std::optional<int> number = diskNumber(request.label);
    if (!number || request.label.compare(request.firstLabel, Qt::CaseInsensitive) == 0)
        return request.source;
    const QString firstDisk = withoutTrailingBackslash(request.sourceDirectory);
    for (const QString& folder : foldersBeside(drives, firstDisk, *number)) {
        const QString candidate = folder + QLatin1Char('\\') + path;
        if (QFileInfo(drives.toHostPath(candidate)).isFile())
            return candidate;
    }
    return request.source;
}

} // namespace installer

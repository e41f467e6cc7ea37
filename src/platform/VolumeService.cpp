#include "platform/VolumeService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace platform {
namespace {

// Undoes the escapes of mountinfo ("\040", octal) and of udev's label links ("\x20", hex):
// the introducer, then a fixed number of digits in the base.
QString unescaped(const QString& text, QByteArrayView introducer, int digits, int base) {
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bool ok = false;
        const qsizetype end = i + introducer.size() + digits;
        const int code = end <= bytes.size() && QByteArrayView(bytes).sliced(i).startsWith(introducer)
                             ? bytes.mid(i + introducer.size(), digits).toInt(&ok, base)
                             : 0;
        if (ok) {
            out += char(code);
            i = end - 1;
        } else {
            out += bytes[i];
        }
    }
    return QString::fromUtf8(out);
}

QString unescapeMountInfo(const QString& text) {
    return unescaped(text, "\\", 3, 8);
}

bool isNetworkType(const QString& type) {
    static const QStringList types{
        QStringLiteral("nfs"),        QStringLiteral("nfs4"),          QStringLiteral("cifs"),
        QStringLiteral("smb3"),       QStringLiteral("smbfs"),         QStringLiteral("ncpfs"),
        QStringLiteral("afs"),        QStringLiteral("ceph"),          QStringLiteral("9p"),
        QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.glusterfs")};
    return types.contains(type);
}

bool holds(const QString& mountPoint, const QString& path) {
    return mountPoint == u'/' || path == mountPoint || path.startsWith(mountPoint + u'/');
}

QString labelOfDevice(const QString& device) {
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return {};
    const QDir labels(QStringLiteral("/dev/disk/by-label"));
    for (const QFileInfo& entry : labels.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.canonicalFilePath() == target)
            return unescaped(entry.fileName(), "\\x", 2, 16);
    }
    return {};
}

} // namespace

VolumeInfo HostVolumeService::volume(const QString& hostFolder) const {
    const QString path = QFileInfo(hostFolder).canonicalFilePath();
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (path.isEmpty() || !mounts.open(QIODevice::ReadOnly))
        return {};
    QString bestMount, bestType, bestSource;
    // Later lines mount over earlier ones; the longest mount point holding the path wins.
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(u' ');
        const qsizetype dash = fields.indexOf(QStringLiteral("-"));
        if (fields.size() < 5 || dash < 0 || dash + 2 >= fields.size())
            continue;
        const QString mountPoint = unescapeMountInfo(fields[4]);
        if (holds(mountPoint, path) && mountPoint.size() >= bestMount.size()) {
            bestMount = mountPoint;
            bestType = fields[dash + 1];
            bestSource = unescapeMountInfo(fields[dash + 2]);
        }
    }
    VolumeInfo info;
    info.network = isNetworkType(bestType);
    if (info.network)
        info.networkName = bestSource;
    else if (bestSource.startsWith(QStringLiteral("/dev/")))
        info.label = labelOfDevice(bestSource);
    return info;
}

} // namespace platform

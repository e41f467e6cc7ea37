// SPDX-License-Identifier: GPL-3.0-or-later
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
    // An escape stands for one byte, not one character, so the work is done on UTF-8 bytes:
    // "\303\251" must become two bytes before they decode together as "é".
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        bool ok = false;
        // For "a\040b" at i = 1, end is 5; the digits "040" give 32, a space, and i moves to 4 so
        // that the loop goes on at "b".
        const qsizetype end = i + introducer.size() + digits;
        // An escape cut off by the end of the text leaves ok false, as do digits that don't fit
        // the base; the introducer is then copied like any other byte.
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

bool holds(const QString& mountPoint, const QString& path) {
    // The added slash keeps "/mnt/a" from holding "/mnt/ab"; the root needs its own case because
    // "//" starts no canonical path.
    return mountPoint == u'/' || path == mountPoint || path.startsWith(mountPoint + u'/');
}

QString labelOfDevice(const QString& device) {
    // Both sides are resolved to the real device node, since the mount's source may itself be a
    // link.
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return {};
    const QDir labels(QStringLiteral("/dev/disk/by-label"));
    // Links to device nodes count as system entries, which a listing of plain files would leave
    // out.
    for (const QFileInfo& entry : labels.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.canonicalFilePath() == target)
            return unescaped(entry.fileName(), "\\x", 2, 16);
    }
    return {};
}

} // namespace

MountEntry mountHolding(const QByteArray& mountInfo, const QString& path) {
    MountEntry best;
    // Later lines mount over earlier ones; the longest mount point holding the path wins.
    for (const QByteArray& line : mountInfo.split('\n')) {
        // A space inside a field is escaped, so splitting comes before unescaping. In "36 25 8:2 /
        // /home rw shared:1 - ext4 /dev/sda2 rw" the mount point is field 4 and the dash field 7,
        // so type and source are fields 8 and 9. The number of fields before the dash varies,
        // hence the search for it.
        const QStringList fields = QString::fromUtf8(line).split(u' ');
        const qsizetype dash = fields.indexOf(QStringLiteral("-"));
        if (fields.size() < 5 || dash < 0 || dash + 2 >= fields.size())
            continue;
        const QString mountPoint = unescapeMountInfo(fields[4]);
        // Two mount points of equal length that both hold the path are the same directory, so ">="
        // lets the later mount replace the earlier.
        if (holds(mountPoint, path) && mountPoint.size() >= best.mountPoint.size())
            best = {mountPoint, fields[dash + 1], unescapeMountInfo(fields[dash + 2])};
    }
    return best;
}

bool isNetworkFileSystem(const QString& type) {
    static const QStringList types{
        QStringLiteral("nfs"),        QStringLiteral("nfs4"),          QStringLiteral("cifs"),
        QStringLiteral("smb3"),       QStringLiteral("smbfs"),         QStringLiteral("ncpfs"),
        QStringLiteral("afs"),        QStringLiteral("ceph"),          QStringLiteral("9p"),
        QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.glusterfs")};
    return types.contains(type);
}

VolumeInfo HostVolumeService::volume(const QString& hostFolder) const {
    // Mount points are matched as text, so links in the folder's path must be resolved first; a
    // folder that does not exist gives an empty path and a default result.
    const QString path = QFileInfo(hostFolder).canonicalFilePath();
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (path.isEmpty() || !mounts.open(QIODevice::ReadOnly))
        return {};
    const MountEntry mount = mountHolding(mounts.readAll(), path);
    VolumeInfo info;
    info.network = isNetworkFileSystem(mount.type);
    // A source that is neither a network one nor under /dev/, as for tmpfs, leaves both names
    // empty.
    if (info.network)
        info.networkName = mount.source;
    else if (mount.source.startsWith(QStringLiteral("/dev/")))
        info.label = labelOfDevice(mount.source);
    return info;
}

} // namespace platform

#include "platform/InUseProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    QString canonicalPath;
};

bool sameFile(const QString& link, const FileId& id) {
    struct stat st {};
    return ::stat(QFile::encodeName(link).constData(), &st) == 0 && st.st_dev == id.device &&
           st.st_ino == id.inode;
}

// A line of /proc/PID/maps: address, permissions, offset, device "major:minor", inode, path.
// The device there can be the underlying one of an overlay, so the path also counts.
bool mapsFile(const QByteArray& line, const FileId& id) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 6)
        return false;
    const QList<QByteArray> device = fields[3].split(':');
    bool okMajor = false;
    bool okMinor = false;
    bool okInode = false;
    const unsigned major = device.value(0).toUInt(&okMajor, 16);
    const unsigned minor = device.value(1).toUInt(&okMinor, 16);
    const qulonglong inode = fields[4].toULongLong(&okInode);
    if (okMajor && okMinor && okInode && inode == id.inode && makedev(major, minor) == id.device)
        return true;
    const qsizetype pathStart = line.indexOf('/');
    return pathStart >= 0 && QFile::decodeName(line.mid(pathStart).trimmed()) == id.canonicalPath;
}

bool mapped(const QString& processDir, const FileId& id) {
    QFile maps(processDir + QStringLiteral("/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    // Files under /proc report a size of 0, so they are read whole rather than to atEnd().
    const QList<QByteArray> lines = maps.readAll().split('\n');
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QByteArray& line) { return mapsFile(line, id); });
}

// The open flags of one descriptor, from its fdinfo ("flags:\t0100001", octal).
int descriptorFlags(const QString& processDir, const QString& fd) {
    QFile info(processDir + QStringLiteral("/fdinfo/") + fd);
    if (!info.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : info.readAll().split('\n')) {
        if (line.startsWith("flags:"))
            return line.mid(6).trimmed().toInt(nullptr, 8);
    }
    return 0;
}

bool openForWriting(const QString& processDir, const FileId& id) {
    const QDir fds(processDir + QStringLiteral("/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (sameFile(fds.filePath(fd), id) && (descriptorFlags(processDir, fd) & O_ACCMODE) != O_RDONLY)
            return true;
    }
    return false;
}

} // namespace

ProcInUseProbe::ProcInUseProbe(QString procRoot) : m_procRoot(std::move(procRoot)) {}

bool ProcInUseProbe::inUse(const QString& hostPath) {
    struct stat st {};
    if (::stat(QFile::encodeName(hostPath).constData(), &st) != 0)
        return false;
    const FileId id{st.st_dev, st.st_ino, QFileInfo(hostPath).canonicalFilePath()};
    const QString self = QString::number(::getpid());
    const QDir proc(m_procRoot);
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid == self || pid.toInt() <= 0)
            continue;
        const QString processDir = proc.filePath(pid);
        if (sameFile(processDir + QStringLiteral("/exe"), id) || mapped(processDir, id) ||
            openForWriting(processDir, id))
            return true;
    }
    return false;
}

} // namespace platform

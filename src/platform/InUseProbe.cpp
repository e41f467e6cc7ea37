// SPDX-License-Identifier: GPL-3.0-or-later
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

using FileKey = ProcInUseProbe::FileKey;

// The open flags of one descriptor, from its fdinfo ("flags:\t0100001", octal).
int descriptorFlags(const QString& descriptorInfo) {
    QFile info(descriptorInfo);
    if (!info.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : info.readAll().split('\n')) {
        if (line.startsWith("flags:"))
            return line.mid(6).trimmed().toInt(nullptr, 8);
    }
    return 0;
}

std::optional<FileKey> keyOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileKey{quint64(st.st_dev), quint64(st.st_ino)};
}

} // namespace

ProcInUseProbe::ProcInUseProbe(QString procRoot) : m_procRoot(std::move(procRoot)) {}

// A line of /proc/PID/maps: address, permissions, offset, device "major:minor", inode, path.
// The device there can be the underlying one of an overlay, so the path also counts.
void ProcInUseProbe::Snapshot::addMapping(const QByteArray& line, const QString& processDir) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 6)
        return;
    const QList<QByteArray> device = fields[3].split(':');
    bool okMajor = false;
    bool okMinor = false;
    bool okInode = false;
    const unsigned major = device.value(0).toUInt(&okMajor, 16);
    const unsigned minor = device.value(1).toUInt(&okMinor, 16);
    const qulonglong inode = fields[4].toULongLong(&okInode);
    if (okMajor && okMinor && okInode && inode != 0)
        used.insert({quint64(makedev(major, minor)), quint64(inode)}, processDir);
    const qsizetype pathStart = line.indexOf('/');
    if (pathStart >= 0)
        mappedPaths.insert(QFile::decodeName(line.mid(pathStart).trimmed()), processDir);
}

void ProcInUseProbe::refresh() {
    Snapshot snapshot;
    const QString self = QString::number(::getpid());
    const QDir proc(m_procRoot);
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid == self || pid.toInt() <= 0)
            continue;
        const QString processDir = proc.filePath(pid);
        if (const std::optional<FileKey> exe = keyOf(processDir + QStringLiteral("/exe")))
            snapshot.used.insert(*exe, processDir);
        QFile maps(processDir + QStringLiteral("/maps"));
        // Files under /proc report a size of 0, so they are read whole rather than to atEnd().
        if (maps.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : maps.readAll().split('\n'))
                snapshot.addMapping(line, processDir);
        }
        // Whether a descriptor writes is read only for the files asked about.
        const QDir fds(processDir + QStringLiteral("/fd"));
        for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (const std::optional<FileKey> key = keyOf(fds.filePath(fd)))
                snapshot.open.insert(*key, processDir + QStringLiteral("/fdinfo/") + fd);
        }
    }
    snapshot.taken.start();
    m_snapshot = std::move(snapshot);
}

std::optional<QString> ProcInUseProbe::userInSnapshot(const FileKey& key, const QString& canonicalPath) const {
    if (const auto it = m_snapshot->used.constFind(key); it != m_snapshot->used.cend())
        return *it;
    if (const auto it = m_snapshot->mappedPaths.constFind(canonicalPath); it != m_snapshot->mappedPaths.cend())
        return *it;
    const QList<QString> infos = m_snapshot->open.values(key);
    const auto writer = std::find_if(infos.begin(), infos.end(), [](const QString& info) {
        return (descriptorFlags(info) & O_ACCMODE) != O_RDONLY;
    });
    if (writer == infos.end())
        return std::nullopt;
    // ".../<pid>/fdinfo/<fd>": the process's folder is two levels up.
    return QFileInfo(QFileInfo(*writer).path()).path();
}

std::optional<QString> ProcInUseProbe::userOf(const QString& hostPath) {
    const std::optional<FileKey> key = keyOf(hostPath);
    if (!key)
        return std::nullopt;
    const QString canonicalPath = QFileInfo(hostPath).canonicalFilePath();
    // One look at /proc serves the files that follow; an answer of "in use" is always looked
    // at afresh (the program may have ended, as the user was asked to make it).
    const bool fresh = !m_snapshot || m_snapshot->taken.hasExpired(SnapshotLifetime);
    if (fresh)
        refresh();
    if (!userInSnapshot(*key, canonicalPath))
        return std::nullopt;
    if (!fresh)
        refresh();
    return userInSnapshot(*key, canonicalPath);
}

bool ProcInUseProbe::inUse(const QString& hostPath) {
    return userOf(hostPath).has_value();
}

QString ProcInUseProbe::holder(const QString& hostPath) {
    const std::optional<QString> process = userOf(hostPath);
    if (!process)
        return {};
    // The program's file name; a process this user may not look into still tells its name.
    QString name = QFileInfo(QFileInfo(*process + QStringLiteral("/exe")).symLinkTarget()).fileName();
    if (name.isEmpty()) {
        QFile comm(*process + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly))
            name = QString::fromLocal8Bit(comm.readAll().trimmed());
    }
    const QString pid = QFileInfo(*process).fileName();
    return name.isEmpty() ? QStringLiteral("process %1").arg(pid) : QStringLiteral("%1 (process %2)").arg(name, pid);
}

} // namespace platform

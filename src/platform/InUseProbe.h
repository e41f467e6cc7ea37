// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a file is in use by a running program, as the old system's version library told
// before a file was replaced. Linux lets a running executable or an open file be replaced, so
// the probe scans /proc as fuser does: a file counts as in use when a process other than this
// one executes it, has it mapped, or holds it open for writing. Processes this user may not
// examine are not seen. One look at /proc answers for the files asked about within a second; a
// file it finds in use is looked at again, so that one a program let go of is free at once.

#include <QElapsedTimer>
#include <QHash>
#include <QMultiHash>
#include <QString>

#include <optional>

namespace platform {

class InUseProbe {
public:
    virtual ~InUseProbe() = default;
    virtual bool inUse(const QString& hostPath) = 0;
    // The program that uses the file, as "KALVORA3 (process 4711)"; empty when it is not known.
    virtual QString holder(const QString& hostPath) {
        Q_UNUSED(hostPath);
        return {};
    }
};

class ProcInUseProbe : public InUseProbe {
public:
    explicit ProcInUseProbe(QString procRoot = QStringLiteral("/proc"));
    bool inUse(const QString& hostPath) override;
    QString holder(const QString& hostPath) override;

    struct FileKey {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const FileKey&) const = default;
        friend size_t qHash(const FileKey& key, size_t seed = 0) {
            return qHashMulti(seed, key.device, key.inode);
        }
    };

private:
    static constexpr qint64 SnapshotLifetime = 1000; // milliseconds
    // What every other process executes or maps (with the process's folder under /proc), or
    // holds open (with its fdinfo file).
    struct Snapshot {
        QHash<FileKey, QString> used;
        QHash<QString, QString> mappedPaths;
        QMultiHash<FileKey, QString> open;
        QElapsedTimer taken;
        void addMapping(const QByteArray& line, const QString& processDir);
    };
    void refresh();
    // The folder under /proc of a process that uses the file, by the snapshot.
    std::optional<QString> userInSnapshot(const FileKey& key, const QString& canonicalPath) const;
    std::optional<QString> userOf(const QString& hostPath);

    QString m_procRoot;
    std::optional<Snapshot> m_snapshot;
};

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private drive root and temp folder for one test: sets DOSDRIVES and TMPDIR for its
// lifetime and restores them afterwards.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TempDriveRoot {
public:
    TempDriveRoot();
    ~TempDriveRoot();
    TempDriveRoot(const TempDriveRoot&) = delete;
    TempDriveRoot& operator=(const TempDriveRoot&) = delete;

    QString root() const { return m_dir.path(); }
    // Host path of drive C:'s folder ("<root>/c").
    QString driveC() const { return m_dir.path() + QStringLiteral("/c"); }
    QString tempDir() const { return m_dir.path() + QStringLiteral("/tmp"); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldDrives;
    QByteArray m_oldTmp;
    bool m_hadDrives;
    bool m_hadTmp;
};

// Reads or writes a whole file (host path) in tests.
QByteArray readAll(const QString& hostPath);
void writeAll(const QString& hostPath, const QByteArray& bytes);

} // namespace testsupport

// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

// Points the process environment at a fresh temporary folder and puts the old values back on
// destruction. The old values are read in the initializers, before the body overwrites them. Since
// the environment is shared by the whole process, scopes must end in reverse order of their
// creation.
TempDriveRoot::TempDriveRoot()
    : m_oldDrives(qgetenv("DOSDRIVES")), m_oldTmp(qgetenv("TMPDIR")),
      m_hadDrives(qEnvironmentVariableIsSet("DOSDRIVES")), m_hadTmp(qEnvironmentVariableIsSet("TMPDIR")) {
    QDir().mkpath(driveC());
    QDir().mkpath(tempDir());
    qputenv("DOSDRIVES", root().toLocal8Bit());
    qputenv("TMPDIR", tempDir().toLocal8Bit());
}

TempDriveRoot::~TempDriveRoot() {
    // An unset variable and an empty one both read as empty bytes, so the flag decides between
    // restoring and unsetting.
    if (m_hadDrives)
        qputenv("DOSDRIVES", m_oldDrives);
    else
        qunsetenv("DOSDRIVES");
    if (m_hadTmp)
        qputenv("TMPDIR", m_oldTmp);
    else
        qunsetenv("TMPDIR");
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray readAll(const QString& hostPath) {
    QFile file(hostPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeAll(const QString& hostPath, const QByteArray& bytes) {
    // Opening for writing does not create missing parent folders.
    QDir().mkpath(QFileInfo(hostPath).absolutePath());
    QFile file(hostPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace testsupport

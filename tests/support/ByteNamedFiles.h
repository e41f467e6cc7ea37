// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files and folders named by bytes that are no UTF-8 ("lauf\xe4.gpx"), made and removed with
// the C library: Qt would name them by U+FFFD's bytes, and a QTemporaryDir could not remove them.

#include <QByteArray>
#include <QList>

namespace testsupport {

class ByteNamedFiles {
public:
    ByteNamedFiles() = default;
    ~ByteNamedFiles(); // removes what it made or was told of, the last first
    ByteNamedFiles(const ByteNamedFiles&) = delete;
    ByteNamedFiles& operator=(const ByteNamedFiles&) = delete;

    // Writes the file; false when it cannot be made.
    bool write(const QByteArray& path, const QByteArray& content);
    // A file or folder that the code under test makes, removed at the end as well.
    void removeAtEnd(const QByteArray& path) { m_paths << path; }
    static bool exists(const QByteArray& path);

private:
    QList<QByteArray> m_paths;
};

} // namespace testsupport

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a file that the program means to read or append to without ever waiting on it: the
// open of a FIFO waits for its other end for ever and a device never ends, so only a regular
// file is taken (for an append, a character device as well), and anything else is refused at
// once with a reason a user can act on.

#include <QString>

class QFile;

namespace platform {

class RegularFile {
public:
    enum class Access { Read, Append }; // Append creates a missing file (0666 less the umask)

    RegularFile(const QString& hostPath, Access access);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; } // blocking again, positioned at the start
    qint64 size() const { return m_size; }

    // Why it is not open, as a clause after "cannot be read:": the system's words ("No such file
    // or directory") or a sentence ("It is a folder, not a file.").
    const QString& reason() const { return m_reason; }
    // The same as a sentence of its own: "It cannot be read: No such file or directory.".
    QString sentence() const;

    // Gives the descriptor to file, which closes it; false (and the descriptor closed) when the
    // file cannot take it.
    bool handTo(QFile& file);

private:
    int m_fd = -1;
    qint64 m_size = 0;
    bool m_systemError = false;
    Access m_access;
    QString m_reason;
};

} // namespace platform

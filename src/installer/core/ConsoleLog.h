// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the unattended modes write: standard error and, with --log, the log file. A log that
// cannot be opened or written is said once on standard error, and failed() tells the caller,
// whose exit code must not then claim success; the installation itself goes on.

#include <QFile>
#include <QIODevice>
#include <QString>

#include <memory>

namespace installer {

class ConsoleLog {
public:
    // errors: standard error, or a buffer in tests.
    explicit ConsoleLog(QIODevice& errors);
    ~ConsoleLog();
    ConsoleLog(const ConsoleLog&) = delete;
    ConsoleLog& operator=(const ConsoleLog&) = delete;

    // False (after saying so) when the log cannot be opened; an empty path is no log.
    bool open(const QString& path);
    void write(const QString& line);
    // A line to standard error alone.
    void error(const QString& line);

    // The log could not be opened or a write to it failed.
    bool failed() const { return m_failed; }

private:
    void logFailed();
    // The line in the local encoding, with its line break, in m_line.
    const QByteArray& localLine(const QString& line);

    QIODevice& m_errors;
    std::unique_ptr<QFile> m_file;
    QByteArray m_line;
    bool m_failed = false;
};

} // namespace installer

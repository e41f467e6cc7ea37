// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/ConsoleLog.h"

#include "platform/TerminationCleanup.h"

namespace installer {

ConsoleLog::ConsoleLog(QIODevice& errors) : m_errors(errors) {}

ConsoleLog::~ConsoleLog() {
    if (m_file)
        platform::termination::setLogDescriptor(-1);
}

bool ConsoleLog::open(const QString& path) {
    if (path.isEmpty())
        return true;
    m_file = std::make_unique<QFile>(path);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        logFailed();
        m_file.reset();
        return false;
    }
    platform::termination::setLogDescriptor(m_file->handle());
    return true;
}

void ConsoleLog::error(const QString& line) {
    m_errors.write(line.toLocal8Bit() + '\n');
}

void ConsoleLog::write(const QString& line) {
    error(line);
    if (!m_file)
        return;
    const QByteArray bytes = line.toUtf8() + '\n';
    // Written through at once: a run that is killed keeps every line before it.
    if (m_file->write(bytes) != bytes.size() || !m_file->flush()) {
        logFailed();
        // One message is enough; the rest still goes to standard error.
        platform::termination::setLogDescriptor(-1);
        m_file.reset();
    }
}

void ConsoleLog::logFailed() {
    m_failed = true;
    error(QStringLiteral("install: cannot write the log %1: %2")
              .arg(m_file->fileName(), m_file->errorString()));
}

} // namespace installer

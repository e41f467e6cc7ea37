// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/ConsoleLog.h"

#include "platform/TerminationCleanup.h"

#include <QStringEncoder>

#include <algorithm>

namespace installer {

namespace {

bool hasSurrogate(const QString& line) {
    return std::any_of(line.cbegin(), line.cend(), [](QChar c) { return c.isSurrogate(); });
}

} // namespace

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

const QByteArray& ConsoleLog::localLine(const QString& line) {
    // Into the same bytes each time: a line is written per file of thousands. Stateless, as
    // toLocal8Bit() encodes: a lone surrogate at the end is replaced, not kept for a next call.
    QStringEncoder encoder(QStringConverter::System, QStringConverter::Flag::Stateless);
    m_line.resize(encoder.requiredSpace(line.size()) + 1);
    char* end = encoder.appendToBuffer(m_line.data(), line);
    *end++ = '\n';
    m_line.resize(end - m_line.constData());
    return m_line;
}

void ConsoleLog::error(const QString& line) {
    m_errors.write(localLine(line));
}

void ConsoleLog::write(const QString& line) {
    const QByteArray& local = localLine(line);
    m_errors.write(local);
    if (!m_file)
        return;
    // The log is UTF-8, as the local encoding is here; the two differ only in what stands for
    // a lone surrogate ("?" in the log), so the bytes just made serve unless there is one.
    const QByteArray bytes = hasSurrogate(line) ? line.toUtf8() + '\n' : local;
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

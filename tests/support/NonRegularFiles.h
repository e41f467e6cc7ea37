// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files that are no regular files, for the readers and writers that must refuse them at once. A
// call that waits on a FIFO instead would hang the test: CallOnFifo gives the call ten seconds,
// then opens both ends of the FIFO so that the call can end, and reports the hang as a failure.

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// Makes a FIFO at path; false when the host cannot.
inline bool MakeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

struct NonRegularFile {
    QString path;
    QString reason; // what a reader says of it
};

// A FIFO ("fifo" + suffix, first), a device and a folder ("folder" + suffix) in folder; none
// when the host cannot make a FIFO.
inline QList<NonRegularFile> MakeNonRegularFiles(const QString& folder, const QString& suffix) {
    const QString fifo = folder + QStringLiteral("/fifo") + suffix;
    const QString inner = folder + QStringLiteral("/folder") + suffix;
    if (!MakeFifo(fifo) || !QDir().mkpath(inner))
        return {};
    const QString notRegular = QStringLiteral("It is not a regular file (a pipe, socket or device).");
    return {{fifo, notRegular},
            {QStringLiteral("/dev/zero"), notRegular},
            {inner, QStringLiteral("It is a folder, not a file.")}};
}

// The call's result, or nothing (and a test failure) when it waited on the FIFO at path.
template <typename Call> auto CallOnFifo(const QString& path, Call call) -> std::optional<decltype(call())> {
    auto running = std::async(std::launch::async, call);
    if (running.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        return running.get();
    // A reader end releases a writer's open and keeps its writes from raising SIGPIPE; a writer
    // end, closed at once, releases a reader's open and ends its reads.
    const QByteArray name = QFile::encodeName(path);
    const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    ::close(::open(name.constData(), O_WRONLY | O_NONBLOCK));
    running.wait();
    ::close(reader);
    ADD_FAILURE() << "the call waits on the FIFO " << path.toStdString();
    return std::nullopt;
}

} // namespace testsupport

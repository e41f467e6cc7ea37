// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A call that is handed a FIFO must refuse it at once; one that waits on it instead would hang
// the test. CallOnFifo gives the call ten seconds, then opens both ends of the FIFO so that the
// call can end, and reports the hang as a failure.

#include <QFile>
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/MessagePump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace installer {

// Keeps the windows alive during long work by running Qt's event loop in three ways: one pass over
// waiting events, a timed wait, and a nested loop ended with a result.
bool MessagePump::PumpMessages() {
    if (m_flag.isSet())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Read again because a handler that just ran may have cleared it.
    return m_flag.isSet();
}

void MessagePump::Pause(int milliseconds) {
    if (m_waiting == Waiting::DoNotWait || milliseconds <= 0 || !m_flag.isSet())
        return;
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(20);
    // The tick looks at flag and clock every 20 ms, so a cancelled pause ends within about one
    // tick.
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (!m_flag.isSet() || elapsed.elapsed() >= milliseconds)
            loop.quit();
    });
    tick.start();
    loop.exec();
}

int ModalMessageLoop::run() {
    return m_loop.exec();
}

void ModalMessageLoop::end(int result) {
    m_loop.exit(result);
}

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer's message loops on Qt's event loop. Long steps call PumpMessages between units
// of work so that the windows repaint and the status dialog's Cancel can clear the continue
// flag; Pause waits while pumping. An unattended run does not wait.

#include "installer/script/ContinueFlag.h"

#include <QEventLoop>

namespace installer {

enum class Waiting { Wait, DoNotWait };

class MessagePump {
public:
    MessagePump(const ContinueFlag& flag, Waiting waiting) : m_flag(flag), m_waiting(waiting) {}

    // Handles the events waiting while the continue flag is set; returns the flag.
    bool PumpMessages();
    // Pumps until the time has passed; ends at once when the continue flag is 0.
    void Pause(int milliseconds);

private:
    const ContinueFlag& m_flag;
    Waiting m_waiting;
};

// A nested loop that runs until end() is called with its result (the old loop's end message).
class ModalMessageLoop {
public:
    int run();
    void end(int result);
    bool isRunning() const { return m_loop.isRunning(); }

private:
    QEventLoop m_loop;
};

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A shell server that records the conversation instead of changing a menu.

#include "platform/ShellServer.h"

#include <QStringList>

namespace testsupport {

class RecordingShellServer : public platform::ShellServer {
public:
    bool shellRunning() const override { return running; }
    bool initiate() override {
        ++initiations;
        return answers;
    }
    bool execute(const QString& commands) override {
        executed.append(commands);
        return delivers;
    }
    void terminate(int milliseconds) override { terminateWaits.append(milliseconds); }

    bool running = false; // the shell ran before the installer
    bool answers = true;  // something answers the initiation
    bool delivers = true; // the command text arrives
    int initiations = 0;
    QStringList executed;
    QList<int> terminateWaits;
};

} // namespace testsupport

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program shell that receives the installer's group commands, as Program Manager did over
// DDE: "[CreateGroup(name)][AddItem(command,name,...)]...[ExitProgman(1)]". The installer only
// builds the text; what it means on the host is the server's business.

#include <QString>

namespace platform {

class ShellServer {
public:
    virtual ~ShellServer() = default;
    // Whether the shell ran before the installer asked for it (then it is not told to exit).
    virtual bool shellRunning() const = 0;
    // True when a server answers the initiation.
    virtual bool initiate() = 0;
    // Hands over the command text; false when it could not be delivered.
    virtual bool execute(const QString& commands) = 0;
    // Ends the conversation, waiting at most that long for the server's answer.
    virtual void terminate(int milliseconds) = 0;
};

} // namespace platform

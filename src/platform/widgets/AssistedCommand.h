// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An assistive technology's press on a menu item waits until the item's handler returns; a
// handler that shows a message box (which runs an event loop of its own) would hold the screen
// reader until the box is closed. A command run through here starts just after the press while
// an assistive technology is connected, and at once otherwise.

#include <functional>

class QObject;

namespace platform {

// context: the command is dropped if it is destroyed before the command starts.
void runCommand(QObject* context, const std::function<void()>& command);

} // namespace platform

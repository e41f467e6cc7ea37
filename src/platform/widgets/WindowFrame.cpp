// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/WindowFrame.h"

namespace platform {

// Builds the window flags from the type and the chosen buttons. CustomizeWindowHint turns off Qt's
// default title bar hints, so the window asks just for the title and the buttons added here.
Qt::WindowFlags windowFrame(CaptionButtons buttons, Qt::WindowType type) {
    Qt::WindowFlags flags = type | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    switch (buttons) {
    case CaptionButtons::None:
        break;
    case CaptionButtons::Close:
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        break;
    case CaptionButtons::MinimizeAndClose:
        flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        break;
    }
    return flags;
}

} // namespace platform

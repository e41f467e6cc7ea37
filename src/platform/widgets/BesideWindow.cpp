// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/BesideWindow.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {
namespace {
constexpr int Gap = 8; // pixels between the two frames
} // namespace

void showBeside(QWidget* window, const QWidget* owner) {
    // The move below sets this attribute too, so the placement happens once.
    if (!window->testAttribute(Qt::WA_Moved)) {
        window->adjustSize();
        const QRect ownerFrame = owner->frameGeometry();
        const QRect screen = owner->screen()->availableGeometry();
        const int width = window->frameGeometry().width();
        // right() is the last pixel inside the frame: an owner at 100 and 400 wide ends at 499, so
        // x is 508.
        int x = ownerFrame.right() + 1 + Gap;
        if (x + width - 1 > screen.right())
            x = std::max(screen.left(), ownerFrame.left() - Gap - width);
        // For a window taller than the screen this stays at the screen's top, keeping clamp's
        // bounds in order.
        const int lowestTop = std::max(screen.top(), screen.bottom() + 1 - window->frameGeometry().height());
        window->move(x, std::clamp(ownerFrame.top(), screen.top(), lowestTop));
    }
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace platform

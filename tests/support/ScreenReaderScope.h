// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells the program for a scope that a screen reader is connected, as the toolkit's
// accessibility bridge does when one starts, and that it has left afterwards; and presses a
// menu item the way a screen reader does, through the item's accessible press action.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>

namespace testsupport {

class ScreenReaderScope {
public:
    ScreenReaderScope() { QAccessible::setActive(true); }
    ~ScreenReaderScope() { QAccessible::setActive(false); }
    ScreenReaderScope(const ScreenReaderScope&) = delete;
    ScreenReaderScope& operator=(const ScreenReaderScope&) = delete;
};

// False when the item is not in a menu or offers no press action.
inline bool PressAsScreenReader(QAction* item) {
    auto* menu = item ? qobject_cast<QMenu*>(item->parent()) : nullptr;
    if (!menu)
        return false;
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(menu)->child(int(menu->actions().indexOf(item)));
    if (!accessible || !accessible->actionInterface())
        return false;
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

} // namespace testsupport

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells the program for a scope that a screen reader is connected, as the toolkit's
// accessibility bridge does when one starts, and that it has left afterwards.

#include <QAccessible>

namespace testsupport {

class ScreenReaderScope {
public:
    ScreenReaderScope() { QAccessible::setActive(true); }
    ~ScreenReaderScope() { QAccessible::setActive(false); }
    ScreenReaderScope(const ScreenReaderScope&) = delete;
    ScreenReaderScope& operator=(const ScreenReaderScope&) = delete;
};

} // namespace testsupport

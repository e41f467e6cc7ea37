// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/AssistedCommand.h"

#include <QAccessible>
#include <QTimer>

namespace platform {
namespace {

// Follows the switches of the toolkit's accessibility bridge, which it makes when a screen
// reader connects or leaves; the bridge's own state is asked as well, for a bridge that was
// on before the first switch was seen.
class AssistiveTechnology : public QAccessible::ActivationObserver {
public:
    AssistiveTechnology() { QAccessible::installActivationObserver(this); }
    void accessibilityActiveChanged(bool active) override { m_switchedOn = active; }
    bool isActive() const { return m_switchedOn || QAccessible::isActive(); }

private:
    bool m_switchedOn = false;
};

// Made when the program loads, so that it sees every switch; it is never destroyed, because the
// toolkit's list of observers may be gone before the program's static objects are.
const AssistiveTechnology* const assistiveTechnology = new AssistiveTechnology;

} // namespace

void runCommand(QObject* context, const std::function<void()>& command) {
    if (assistiveTechnology->isActive())
        QTimer::singleShot(0, context, command);
    else
        command();
}

} // namespace platform

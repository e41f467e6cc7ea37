// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/AssistedCommand.h"

#include <QAccessible>
#include <QTimer>

namespace platform {
namespace {

// Follows the toolkit's switches of its accessibility bridge, which it makes when a screen
// reader connects or leaves.
class AssistiveTechnology : public QAccessible::ActivationObserver {
public:
    AssistiveTechnology() : m_active(QAccessible::isActive()) {
        QAccessible::installActivationObserver(this);
    }
    ~AssistiveTechnology() override { QAccessible::removeActivationObserver(this); }
    AssistiveTechnology(const AssistiveTechnology&) = delete;
    AssistiveTechnology& operator=(const AssistiveTechnology&) = delete;

    void accessibilityActiveChanged(bool active) override { m_active = active; }
    bool isActive() const { return m_active; }

private:
    bool m_active;
};

const AssistiveTechnology& assistiveTechnology() {
    static const AssistiveTechnology observer;
    return observer;
}

} // namespace

void runCommand(QObject* context, const std::function<void()>& command) {
    if (assistiveTechnology().isActive())
        QTimer::singleShot(0, context, command);
    else
        command();
}

} // namespace platform

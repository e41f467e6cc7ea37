// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/MinimizeFollowers.h"

#include <QEvent>
#include <QWindowStateChangeEvent>

namespace installer {

// Hides a list of windows while their leader is minimized and shows them again on its return. It
// works as an event filter on the leader, which is also its parent, so both go together.
MinimizeFollowers::MinimizeFollowers(QWidget* leader, std::function<QList<QWidget*>()> followers)
    : QObject(leader), m_leader(leader), m_followers(std::move(followers)) {
    leader->installEventFilter(this);
}

bool MinimizeFollowers::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_leader || event->type() != QEvent::WindowStateChange)
        return false;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const bool minimized = m_leader->isMinimized();
    // The old state tells a return from minimizing apart from other changes, such as maximizing,
    // which leave the followers alone.
    const bool restored = !minimized && (change->oldState() & Qt::WindowMinimized);
    if (!minimized && !restored)
        return false;
    for (QWidget* follower : m_followers()) {
        if (!follower)
            continue;
        if (minimized) {
            follower->hide();
        } else {
            follower->setAttribute(Qt::WA_ShowWithoutActivating);
            follower->show();
        }
    }
    if (restored)
        m_leader->raise();
    // The leader still has to handle the event itself.
    return false;
}

} // namespace installer

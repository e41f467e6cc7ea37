// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/FocusToolTip.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QWidget>

namespace installer {
namespace {

// Filters the control's events without consuming them. A keyboard focus arms m_waiting, the next
// real key release shows the tip once, and losing the focus disarms it and hides the tip.
class FocusToolTip : public QObject {
public:
    explicit FocusToolTip(QWidget* control) : QObject(control), m_control(control) {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
            // A tip hides at any key: it waits for the release of the key that brought the focus.
            m_waiting = fromKeyboard(static_cast<QFocusEvent*>(event)->reason());
            break;
        case QEvent::KeyRelease:
            // A key held down sends auto-repeat releases too; those are passed over, so the tip
            // waits until the key is really let go.
            if (m_waiting && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
                m_waiting = false;
                QToolTip::showText(m_control->mapToGlobal(QPoint(0, m_control->height())),
                                   m_control->toolTip(), m_control);
            }
            break;
        case QEvent::FocusOut:
            m_waiting = false;
            QToolTip::hideText();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Focus by mouse click or by the window's activation doesn't count: Tab, Shift+Tab and
    // shortcuts do.
    static bool fromKeyboard(Qt::FocusReason reason) {
        return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
               reason == Qt::ShortcutFocusReason;
    }

    QWidget* m_control;
    bool m_waiting = false;
};

} // namespace

void showToolTipOnFocus(QWidget* control) {
    // Not leaked: the control is its QObject parent and deletes it.
    new FocusToolTip(control);
}

} // namespace installer

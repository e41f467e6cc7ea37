// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/HelpKeyFilter.h"

#include "platform/HelpService.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace platform {
namespace {
// Turns an F1 press into a help request. Contexts are kept as a dynamic property on widgets and
// menu actions. The event filter asks an open popup menu first, then the focused widget and its
// parents, and hands the number it finds to the help service.
const char* const HelpContextProperty = "helpContext";

// An open menu never takes the focus, so the focused control must not decide: the highlighted
// item's own context does, else the menu's window's.
int openMenuContext() {
    const auto* menu = qobject_cast<const QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return 0;
    const QAction* item = menu->activeAction();
    const int itemContext = item ? item->property(HelpContextProperty).toInt() : 0;
    return itemContext != 0 ? itemContext : helpContextOf(menu);
}
} // namespace

void setHelpContext(QWidget* widget, int context) {
    widget->setProperty(HelpContextProperty, context);
}

int helpContextOf(const QWidget* widget) {
    // A stored 0 counts as unset and the walk goes on: a button with 0 in a dialog with 900 yields
    // 900. A null widget yields 0.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant context = w->property(HelpContextProperty);
        if (context.isValid() && context.toInt() != 0)
            return context.toInt();
    }
    return 0;
}

HelpKeyFilter::HelpKeyFilter(HelpService& help, QString helpFile, QObject* parent)
    : QObject(parent), m_help(help), m_helpFile(std::move(helpFile)) {}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return QObject::eventFilter(watched, event);
    int context = openMenuContext();
    if (context == 0) {
        QWidget* focus = QApplication::focusWidget();
        // With no focused widget the receiver decides; if that is no widget either, the cast gives
        // null and the context stays 0.
        if (!focus)
            focus = qobject_cast<QWidget*>(watched);
        context = helpContextOf(focus);
    }
    if (context == 0)
        return QObject::eventFilter(watched, event);
    m_help.showContext(m_helpFile, context);
    return true;
}

} // namespace platform

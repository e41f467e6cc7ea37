/*
 * Turns F1 into a help topic chosen by where the keyboard focus is. Widgets carry a context number
 * as a dynamic property, and the filter searches from the focus widget up through its parents. The
 * help service is held by reference, so it must outlive the filter.
 */
#include "platform/HelpKeyFilter.h"

#include "platform/HelpService.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace platform {
namespace {
const char* const HelpContextProperty = "helpContext";
} // namespace

void setHelpContext(QWidget* widget, int context) {
    widget->setProperty(HelpContextProperty, context);
}

int helpContextOf(const QWidget* widget) {
    // The nearest nonzero number wins; 0 counts as unset and defers to the parent. A null widget
    // skips the loop.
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
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        focus = qobject_cast<QWidget*>(watched);
    const int context = helpContextOf(focus);
    if (context == 0)
        return QObject::eventFilter(watched, event);
    m_help.showContext(m_helpFile, context);
    return true;
}

} // namespace platform

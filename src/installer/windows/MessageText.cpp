// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/MessageText.h"

#include "installer/windows/AccessibleRoles.h"
#include "installer/windows/TextFit.h"
#include "platform/UiServices.h"

#include <QFontMetrics>
#include <QPainter>

namespace installer {

// Shows a static text in exactly the size it reports. textSize() and paintEvent() use the same
// string, flags and font, so the measured rectangle holds what is drawn. wrapAt() changes the
// string and the flags, so it has to come before the size is used for a layout.
MessageText::MessageText(const QString& text, const QFont& font, QWidget* parent)
    : QWidget(parent), m_text(platform::displayText(text)), m_drawn(m_text) {
    setAccessibleRole(this, QAccessible::StaticText);
    setFont(font);
    setAccessibleName(m_text);
}

void MessageText::wrapAt(int width) {
    // Cleared first so that textSize() measures without word wrap.
    m_wrapWidth = 0;
    if (textSize().width() <= width)
        return;
    m_wrapWidth = width;
    m_drawn = breakableAnywhere(m_text);
    update();
}

int MessageText::flags() const {
    return m_wrapWidth > 0 ? Flags | Qt::TextWordWrap : Flags;
}

QSize MessageText::textSize() const {
    // 32767 serves as a width without practical limit.
    const int width = m_wrapWidth > 0 ? m_wrapWidth : 32767;
    return QFontMetrics(font()).boundingRect(QRect(0, 0, width, 32767), flags(), m_drawn).size();
}

void MessageText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), flags(), m_drawn);
}

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/MessageText.h"

#include "installer/windows/AccessibleRoles.h"
#include "platform/UiServices.h"

#include <QFontMetrics>
#include <QPainter>

namespace installer {

MessageText::MessageText(const QString& text, const QFont& font, QWidget* parent)
    : QWidget(parent), m_text(platform::displayText(text)) {
    setAccessibleRole(this, QAccessible::StaticText);
    setFont(font);
    setAccessibleName(m_text);
}

QSize MessageText::textSize() const {
    return QFontMetrics(font()).boundingRect(QRect(0, 0, 32767, 32767), Flags, m_text).size();
}

void MessageText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Flags, m_text);
}

} // namespace installer

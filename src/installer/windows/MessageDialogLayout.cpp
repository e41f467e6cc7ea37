// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/MessageDialogLayout.h"

#include "installer/windows/ButtonColumn.h"

#include <algorithm>

namespace installer {
namespace {

// Room across beside the text: the margins and the icon.
int besideText(const PointScale& s) {
    return s.x(48) + 32;
}

} // namespace

// Takes off what clientSize() adds to the text's width, so a text wrapped to this width gives a
// client area within the limit unless the buttons need more.
int messageTextWidthWithin(const PointScale& scale, int maxClientWidth) {
    return maxClientWidth - besideText(scale);
}

QSize MessageDialogLayout::clientSize() const {
    const PointScale& s = m_scale;
    const int textWidth = m_shape.text.width();
    const int textHeight = m_shape.text.height();
    const int width = textWidth + besideText(s);
    // A text lower than the icon counts as 32 pixels high, so the icon has room beside a single
    // line.
    const int height = textHeight >= 32 ? textHeight + s.y(74) : s.y(74) + 32;
    // One button width more than there are buttons is left over for the gaps: three buttons of 45
    // points need 180.
    const int buttonsWidth = (spreadCount() + 1) * s.x(m_shape.buttonWidth);
    return {std::max(width, buttonsWidth), height + sourceRowHeight()};
}

MessageDialogGeometry MessageDialogLayout::place(QSize client) const {
    const PointScale& s = m_scale;
    const int w = client.width();
    const int h = client.height();
    const int e = sourceRowHeight();
    // Centre line shared by icon and text, in the height left above the 34 points for the buttons
    // and the source row.
    const int middle = (h - s.y(34) - e) / 2;

    MessageDialogGeometry g;
    g.icon = {s.x(16), middle - 16};
    g.text = {s.x(32) + 32, middle - m_shape.text.height() / 2, m_shape.text.width(), m_shape.text.height()};

    const int spread = spreadCount();
    const int buttonWidth = s.x(m_shape.buttonWidth);
    const auto button = [&](int k) {
        return QRect(ButtonColumn(k, spread, buttonWidth, w), h - s.y(26), buttonWidth, s.y(18));
    };
    for (int k = 1; k <= m_shape.buttonCount; ++k)
        g.buttons.append(button(k));
    // Help takes the last column, after the set's own buttons.
    if (m_shape.helpAvailable)
        g.help = button(spread);
    if (m_shape.sourceField) {
        g.sourceLabel = {s.x(8), h - s.y(54), s.x(40), s.y(14)};
        g.sourceEdit = {s.x(56), h - s.y(56), w - s.x(64), s.y(14)};
    }
    return g;
}

} // namespace installer

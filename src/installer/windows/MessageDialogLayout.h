// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Size and contents of the message dialog, which sizes itself to its text: the client size
// asked for and where the icon, text, buttons and source field go in the client area that
// results. Pure arithmetic in points and pixels.

#include "installer/windows/PointScale.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace installer {

struct MessageDialogShape {
    QSize text;          // the measured text, pixels
    int buttonCount = 1; // buttons of the set
    bool helpAvailable = false;
    bool sourceField = false;
    int buttonWidth = 45; // points
};

struct MessageDialogGeometry {
    QPoint icon; // top left of the 32 × 32 icon
    QRect text;
    QList<QRect> buttons; // the set's buttons, left to right
    QRect help;           // null without help
    QRect sourceLabel;    // null without the source field
    QRect sourceEdit;
};

// The widest text that a client area at most maxClientWidth pixels across holds beside the icon.
int messageTextWidthWithin(const PointScale& scale, int maxClientWidth);

class MessageDialogLayout {
public:
    MessageDialogLayout(const MessageDialogShape& shape, const PointScale& scale)
        : m_shape(shape), m_scale(scale) {}

    // Text plus margins, widened when the buttons (and Help) would not fit side by side.
    QSize clientSize() const;
    MessageDialogGeometry place(QSize client) const;

private:
    int spreadCount() const { return m_shape.buttonCount + (m_shape.helpAvailable ? 1 : 0); }
    int sourceRowHeight() const { return m_shape.sourceField ? m_scale.y(22) : 0; }

    MessageDialogShape m_shape;
    PointScale m_scale;
};

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the directory browser's controls go: a client area of (bw + 184) × 264 points, the
// explanation, the selected path and the two lists down the left, OK, Cancel and Help in a
// column on the right, the program icon in the bottom-right corner. Pure arithmetic in points
// and pixels; a position given as points plus a number is the converted points plus that many
// pixels.

#include "installer/windows/PointScale.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace installer {

struct BrowserGeometry {
    QPoint icon; // top left of the 32 × 32 icon
    QRect text;
    QRect selectedLabel;
    QRect selectedEdit;
    QRect directoriesLabel;
    QRect directoryList;
    QRect drivesLabel;
    QRect driveList; // its height is the drop-down's
    QRect ok;
    QRect cancel;
    QRect help;
};

class BrowserLayout {
public:
    // textGrowth: pixels the explanation needs beyond its 42 points (a host font larger than
    // the one the layout was drawn for); everything below it moves down by as much.
    BrowserLayout(int buttonWidth, const PointScale& scale, int textGrowth = 0)
        : m_bw(buttonWidth), m_scale(scale), m_growth(textGrowth) {}

    QSize clientSize() const;
    // The explanation's width in the client area clientSize() gives.
    int textWidth() const { return clientSize().width() - m_scale.x(16); }
    BrowserGeometry place(QSize client) const;

private:
    int m_bw; // points
    PointScale m_scale;
    int m_growth;
};

} // namespace installer

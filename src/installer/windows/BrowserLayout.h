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
    BrowserLayout(int buttonWidth, const PointScale& scale) : m_bw(buttonWidth), m_scale(scale) {}

    QSize clientSize() const;
    BrowserGeometry place(QSize client) const;

private:
    int m_bw; // points
    PointScale m_scale;
};

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where every control of the installer's main window goes: the client size asked for and the
// rectangles in the client area that results, all from sizes in points. Pure arithmetic; the
// window only applies the result.

#include "installer/windows/PointScale.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace installer {

// The most option buttons the window shows; further entries only count for the area's height.
constexpr int MaxOptionButtons = 20;

struct MainWindowShape {
    int buttonWidth = 45; // points: 45 + ExtraButtonWidth
    int extraWidth = 0;   // ExtraWindowWidth, points
    int extraHeight = 0;  // "ExtraWindowHight", points
    int optionCount = 0;  // numbered [MainWindow] entries, all of them
    bool hasMinOptions = false;
    bool showSourceDir = false;
    bool browseShown = true;
    bool helpAvailable = false;
};

// Height in points of the options area: 12 per option + 28, at least 76 when the Normal and
// Minimum buttons stand in it; 8 (room for the black line) without options.
int optionsAreaHeight(int optionCount, bool hasMinOptions);

// A control that is absent for the shape has a null rectangle.
struct MainWindowGeometry {
    QPoint icon;
    QRect text;
    QRect optionsGroup;
    // Option buttons 1 … min(optionCount, 20); those beside the Normal and Minimum buttons are
    // narrower than the rest.
    QList<QRect> options;
    QRect normal;
    QRect minimum;
    QRect blackLine;
    QRect requiredLabel, requiredValue, requiredUnit;
    QRect freeLabel, freeValue, freeUnit;
    QRect sourceLabel, sourceEdit, sourceBrowse;
    QRect destinationLabel, destinationEdit, destinationBrowse;
    QRect install, exit, help;
};

class MainWindowLayout {
public:
    MainWindowLayout(const MainWindowShape& shape, const PointScale& scale)
        : m_shape(shape), m_scale(scale) {}

    QSize clientSize() const;
    // The rectangles in a client area of the given size (the one the window really got).
    MainWindowGeometry place(QSize client) const;

private:
    MainWindowShape m_shape;
    PointScale m_scale;
};

// The largest "ExtraWindowHight" up to the shape's own whose client area is at most maxHeight
// pixels high, so that a window for a long text still fits the screen (its text then
// scrolls). Never below one line of text area (-28 points).
int extraHeightWithin(const MainWindowShape& shape, const PointScale& scale, int maxHeight);

// Widths in pixels that the host's font gives the texts of the space lines.
struct SpaceLineWidths {
    int caption = 0; // the wider of the two captions
    int figure = 0;  // the widest figure
};

// The smallest ExtraWindowWidth from the shape's own up at which the controls fit across: the
// bottom buttons apart from each other inside the client area, and the space lines' captions,
// pushed left by their figures, inside the left margin. A script's narrow window with wide
// buttons would otherwise cut the captions and put the buttons on top of each other.
int extraWidthToFit(const MainWindowShape& shape, const PointScale& scale, const SpaceLineWidths& space);

// The rectangle grown so that a text of textWidth pixels fits: a right-aligned text keeps its
// right edge, any other its left edge. Never made narrower. Host fonts are often wider than
// the fonts the layout was drawn for.
QRect widenToFit(const QRect& rect, int textWidth, bool rightAligned);

} // namespace installer

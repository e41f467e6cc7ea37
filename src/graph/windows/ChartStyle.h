// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the chart's codes look: the 16-colour palette, the colours a draw style resolves to
// (monochrome is black on white), pen patterns, bar fills and the ten symbol images (drawn here
// because the chart library has only a few marker shapes).

#include "graph/GraphProperties.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>

namespace graph {

// Code 0-15 in the order of the colour menus; other codes give black.
QColor PaletteColor(int code);
// The captions of the colour menus, in code order.
QString PaletteName(int code);

struct ChartColors {
    QColor data;
    QColor foreground;
    QColor background;
    bool monochrome = false;
};
ChartColors ResolveColors(const GraphProperties& chart, DrawStyle style);

struct ChartFonts {
    QFont title;  // the chart library's title font, bold and larger
    QFont legend; // a little smaller than the axes' texts, so that the legend leaves the plot its room
};
// The same fonts for every build: derived from the chart library's defaults, never from a chart
// that an earlier build has already changed.
const ChartFonts& StyleFonts();

// The data line's pen: its pattern only when patterned lines are on (pattern 4 draws solid).
QPen DataLinePen(const GraphProperties& chart, const QColor& color);
// A bar fill: hatched for pattern 4, else solid.
QBrush BarBrush(int pattern, const QColor& color);

// Symbol 0-9 ("Plus Mark" ... "Solid Diamond") as a square image of the given side in pixels.
QImage MarkerImage(int symbol, const QColor& color, int side);

} // namespace graph

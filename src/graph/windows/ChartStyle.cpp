// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/windows/ChartStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>

#include <algorithm>
#include <array>

namespace graph {
namespace {

// Turns the chart's numeric codes into Qt drawing objects. Colour codes go through one table,
// which serves both the menu captions and the colours a draw style resolves to. Pens, bar fills
// and marker images take a colour that is already resolved, so the choice of draw style stays in
// one function. Fonts depend on no chart and are worked out once.
struct PaletteEntry {
    const char* name;
    QRgb rgb;
};

// The position in the table is the colour code, so reordering entries changes what a stored code
// means: code 4 is "Red" at 128, code 12 "Light Red" at 255.
constexpr std::array<PaletteEntry, ColorCount> Palette = {{
    {"Black", qRgb(0, 0, 0)},
    {"Blue", qRgb(0, 0, 128)},
    {"Green", qRgb(0, 128, 0)},
    {"Cyan", qRgb(0, 128, 128)},
    {"Red", qRgb(128, 0, 0)},
    {"Magenta", qRgb(128, 0, 128)},
    {"Brown", qRgb(128, 128, 0)},
    {"Light Gray", qRgb(192, 192, 192)},
    {"Dark Gray", qRgb(128, 128, 128)},
    {"Light Blue", qRgb(0, 0, 255)},
    {"Light Green", qRgb(0, 255, 0)},
    {"Light Cyan", qRgb(0, 255, 255)},
    {"Light Red", qRgb(255, 0, 0)},
    {"Light Magenta", qRgb(255, 0, 255)},
    {"Yellow", qRgb(255, 255, 0)},
    {"White", qRgb(255, 255, 255)},
}};

// Has to pass before the cast to std::size_t, where a negative code would become a huge index.
bool isPaletteCode(int code) {
    return code >= 0 && code < ColorCount;
}

// Outline of a symbol in a unit square centred on the origin (-1..1).
QPolygonF symbolOutline(int symbol) {
    // Each hollow and solid pair shares one outline. Y grows downwards in the image, so {0, -1} is
    // the top corner. Symbols 8, 9 and unlisted numbers get the diamond.
    switch (symbol) {
    case 2:
    case 3:
        return QPolygonF({{0, -1}, {1, 0.8}, {-1, 0.8}});
    case 4:
    case 5:
        return QPolygonF({{0, 1}, {1, -0.8}, {-1, -0.8}});
    case 6:
    case 7:
        return QPolygonF({{-0.85, -0.85}, {0.85, -0.85}, {0.85, 0.85}, {-0.85, 0.85}});
    default:
        return QPolygonF({{0, -1}, {1, 0}, {0, 1}, {-1, 0}});
    }
}

} // namespace

QColor PaletteColor(int code) {
    return isPaletteCode(code) ? QColor(Palette[std::size_t(code)].rgb) : QColor(Qt::black);
}

QString PaletteName(int code) {
    return isPaletteCode(code) ? QString::fromLatin1(Palette[std::size_t(code)].name) : QString();
}

ChartColors ResolveColors(const GraphProperties& chart, DrawStyle style) {
    // Monochrome ignores the chart's own codes. Otherwise the colour of point 1 stands for the
    // whole series.
    if (style == DrawStyle::Monochrome)
        return {Qt::black, Qt::black, Qt::white, true};
    return {PaletteColor(chart.point(1).color), PaletteColor(chart.foreground),
            PaletteColor(chart.background), false};
}

const ChartFonts& StyleFonts() {
    // Built on the first call and then kept. QChart is a widget item, so the application object
    // must exist by then.
    static const ChartFonts fonts = [] {
        const QChart defaults;
        QFont title = defaults.titleFont();
        title.setBold(true);
        // A font sized in pixels reports -1 points, and the lower bound then gives 10. A 12 point
        // title becomes 15.6.
        title.setPointSizeF(std::max(10.0, title.pointSizeF() * 1.3));
        QFont legend = defaults.legend()->font();
        if (legend.pointSizeF() > 0)
            legend.setPointSizeF(std::max(6.0, legend.pointSizeF() - 1));
        return ChartFonts{title, legend};
    }();
    return fonts;
}

QPen DataLinePen(const GraphProperties& chart, const QColor& color) {
    QPen pen(color, chart.thickLines ? 3.0 : 1.0);
    Qt::PenStyle style = Qt::SolidLine;
    if (chart.patternedLines) {
        // One pen draws the whole line, so point 1 decides the pattern.
        switch (chart.point(1).pattern) {
        case Pattern::Dashed:
            style = Qt::DashLine;
            break;
        case Pattern::Dotted:
            style = Qt::DotLine;
            break;
        case Pattern::DashDot:
            style = Qt::DashDotLine;
            break;
        default:
            break;
        }
    }
    pen.setStyle(style);
    return pen;
}

QBrush BarBrush(int pattern, const QColor& color) {
    return QBrush(color, pattern == Pattern::Hatched ? Qt::BDiagPattern : Qt::SolidPattern);
}

QImage MarkerImage(int symbol, const QColor& color, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double half = side / 2.0;
    painter.translate(half, half);
    // The inset leaves room for the pen: side 16 gives radius 6.5 and pen width 2, so a straight
    // edge ends at 7.5 of 8.
    const double radius = half - 1.5;
    QPen pen(color, std::max(1.5, side / 8.0));
    painter.setPen(pen);
    if (symbol == 0 || symbol == 1) {
        if (symbol == 1)
            painter.rotate(45);
        // The turned cross gets longer arms, since a diagonal reaches less far along each axis:
        // 7.8 at 45 degrees spans about 5.5.
        const double arm = symbol == 1 ? radius * 1.2 : radius;
        painter.drawLine(QPointF(-arm, 0), QPointF(arm, 0));
        painter.drawLine(QPointF(0, -arm), QPointF(0, arm));
        return image;
    }
    const bool solid = symbol % 2 == 1;
    painter.setBrush(solid ? QBrush(color) : Qt::NoBrush);
    QPolygonF outline = symbolOutline(symbol);
    for (QPointF& p : outline)
        p *= radius;
    painter.drawPolygon(outline);
    return image;
}

} // namespace graph

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/MainWindowLayout.h"

#include "installer/windows/ButtonColumn.h"

#include <algorithm>

namespace installer {
namespace {

// The lower edge of the Minimum button (top eh + 98, 18 high), in points below "ExtraWindowHight".
constexpr int MinimumButtonBottom = 98 + 18;

} // namespace

// Three options come to 12 * 3 + 28 = 64 points, raised to 76 when the Normal and Minimum buttons
// stand there; four options reach 76 by themselves. clientSize() and place() both take the height
// from here, which keeps the window's height and the group box in step.
int optionsAreaHeight(int optionCount, bool hasMinOptions) {
    if (optionCount <= 0)
        return 8;
    const int height = 12 * optionCount + 28;
    return hasMinOptions ? std::max(height, 76) : height;
}

// Adds up the points first and scales each total once. Four options, a source row and no extra
// height ask for 76 + 22 + 160 = 258 points.
QSize MainWindowLayout::clientSize() const {
    const int sourceRow = m_shape.showSourceDir ? 22 : 0;
    const int options = optionsAreaHeight(m_shape.optionCount, m_shape.hasMinOptions);
    return {m_scale.x(248 + m_shape.extraWidth), m_scale.y(m_shape.extraHeight + options + sourceRow + 160)};
}

// Steps down a point at a time and asks clientSize() again, so the limit is compared with the
// pixels the window would really ask for. A shape already at -28 or below comes back unchanged,
// and the result can still be too high when the loop stops at that floor.
int extraHeightWithin(const MainWindowShape& shape, const PointScale& scale, int maxHeight) {
    constexpr int OneLine = -28; // the text area is EH + 40 points high
    MainWindowShape bounded = shape;
    while (bounded.extraHeight > OneLine &&
           MainWindowLayout(bounded, scale).clientSize().height() > maxHeight)
        --bounded.extraHeight;
    return bounded.extraHeight;
}

namespace {

bool fitsAcross(const MainWindowLayout& layout, const PointScale& s, const SpaceLineWidths& space) {
    const QSize client = layout.clientSize();
    const MainWindowGeometry g = layout.place(client);
    const int margin = s.x(8);
    // A figure wider than its rectangle spreads to the left and pushes the caption along. In a
    // rectangle from 100 to 139 a figure of 60 pixels starts at 140 - 60 = 80; QRect::right() is
    // the last pixel inside, hence the + 1.
    const int figureLeft = g.requiredValue.right() + 1 - std::max(space.figure, g.requiredValue.width());
    const int captionLeft = figureLeft - margin - std::max(space.caption, g.requiredLabel.width());
    if (captionLeft < margin)
        return false;
    QList<QRect> buttons{g.install, g.exit};
    // A null rectangle would count as a button at the left edge and fail the checks below.
    if (!g.help.isNull())
        buttons.append(g.help);
    if (buttons.first().left() < margin || buttons.last().right() >= client.width() - margin)
        return false;
    for (int i = 1; i < buttons.size(); ++i) {
        // With a margin of 8, a left edge at 108 after a right edge at 99 passes: pixels 100 to
        // 107 lie between.
        if (buttons[i].left() - buttons[i - 1].right() <= margin)
            return false;
    }
    return true;
}

} // namespace

int extraWidthToFit(const MainWindowShape& shape, const PointScale& scale, const SpaceLineWidths& space) {
    // Bounded: a shape that fits nowhere (an absurd button width) keeps a finite window.
    constexpr int MostExtra = 2000;
    MainWindowShape wider = shape;
    // A result of 2000 can mean that nothing fitted. A shape already that wide is returned as it
    // is.
    while (wider.extraWidth < MostExtra && !fitsAcross(MainWindowLayout(wider, scale), scale, space))
        ++wider.extraWidth;
    return wider.extraWidth;
}

// The text and options are measured down from the top, the space lines, directory rows and bottom
// buttons up from ch, so a client area higher than asked for gets its spare room between the two
// groups.
MainWindowGeometry MainWindowLayout::place(QSize client) const {
    const PointScale& s = m_scale;
    const int cw = client.width();
    const int ch = client.height();
    const int bw = m_shape.buttonWidth;
    const int eh = m_shape.extraHeight;
    const int sourceRow = m_shape.showSourceDir ? 22 : 0;
    const int browse = m_shape.browseShown ? bw + 8 : 0;
    const bool hasOptions = m_shape.optionCount > 0;

    MainWindowGeometry g;
    g.icon = {s.x(16), s.y(16)};
    // The bare 32 is in pixels, room for an icon that does not scale with the points.
    g.text = {s.x(32) + 32, s.y(8), cw - s.x(40) - 32, s.y(eh + 40)};
    if (hasOptions) {
        const int area = optionsAreaHeight(m_shape.optionCount, m_shape.hasMinOptions);
        g.optionsGroup = {s.x(8), s.y(eh + 56), cw - s.x(16), s.y(area - 8)};
        const int buttons = std::min(m_shape.optionCount, MaxOptionButtons);
        for (int i = 1; i <= buttons; ++i) {
            // An option beside the Normal and Minimum buttons stops short of them; any other
            // takes the group's whole width, as far in from its right edge as from its left.
            const int top = 12 * i + eh + 60;
            // Tops lie 72, 84, 96, 108 and 120 points below eh and the limit is 116, so options 1
            // to 4 are narrow and the fifth is wide again.
            const bool besideButtons = m_shape.hasMinOptions && top < eh + MinimumButtonBottom;
            const int width = besideButtons ? cw - s.x(bw + 40) : cw - s.x(32);
            g.options.append({s.x(16), s.y(top), width, s.y(12)});
        }
        if (m_shape.hasMinOptions) {
            g.normal = {cw - s.x(bw + 16), s.y(eh + 72), s.x(bw), s.y(18)};
            g.minimum = {cw - s.x(bw + 16), s.y(eh + 98), s.x(bw), s.y(18)};
        }
    } else {
        g.blackLine = {s.x(8), s.y(eh + 56), cw - s.x(16), 1};
    }

    // A source row lifts both space lines by its 22 points.
    const int requiredTop = ch - s.y(sourceRow + 90);
    const int freeTop = ch - s.y(sourceRow + 76);
    g.requiredLabel = {cw - s.x(208), requiredTop, s.x(128), s.y(14)};
    g.requiredValue = {cw - s.x(72), requiredTop, s.x(40), s.y(14)};
    g.requiredUnit = {cw - s.x(24), requiredTop, s.x(16), s.y(14)};
    g.freeLabel = {cw - s.x(208), freeTop, s.x(128), s.y(14)};
    g.freeValue = {cw - s.x(72), freeTop, s.x(40), s.y(14)};
    g.freeUnit = {cw - s.x(24), freeTop, s.x(16), s.y(14)};

    if (m_shape.showSourceDir) {
        g.sourceLabel = {s.x(8), ch - s.y(76), s.x(56), s.y(14)};
        g.sourceEdit = {s.x(72), ch - s.y(78), cw - s.x(browse + 80), s.y(14)};
        if (m_shape.browseShown)
            g.sourceBrowse = {cw - s.x(bw + 8), ch - s.y(80), s.x(bw), s.y(18)};
    }
    g.destinationLabel = {s.x(8), ch - s.y(54), s.x(56), s.y(14)};
    g.destinationEdit = {s.x(72), ch - s.y(56), cw - s.x(browse + 80), s.y(14)};
    if (m_shape.browseShown)
        g.destinationBrowse = {cw - s.x(bw + 8), ch - s.y(58), s.x(bw), s.y(18)};

    const int columns = m_shape.helpAvailable ? 3 : 2;
    const int buttonWidth = s.x(bw);
    const auto bottomButton = [&](int k) {
        return QRect(ButtonColumn(k, columns, buttonWidth, cw), ch - s.y(26), buttonWidth, s.y(18));
    };
    g.install = bottomButton(1);
    g.exit = bottomButton(2);
    if (m_shape.helpAvailable)
        g.help = bottomButton(3);
    return g;
}

QRect widenToFit(const QRect& rect, int textWidth, bool rightAligned) {
    if (textWidth <= rect.width())
        return rect;
    QRect wider = rect;
    if (rightAligned)
        wider.setLeft(rect.right() + 1 - textWidth);
    else
        wider.setWidth(textWidth);
    return wider;
}

} // namespace installer

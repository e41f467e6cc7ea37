// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/BrowserLayout.h"

namespace installer {

// Computes the browser's client size and places its controls in a given client area. Widths and
// the button column follow from the client's right edge, rows from its top, and the icon from its
// bottom-right corner. The growth is already in pixels, so it is added after scaling, both here
// and in place.
QSize BrowserLayout::clientSize() const {
    return {m_scale.x(m_bw + 184), m_scale.y(264) + m_growth};
}

BrowserGeometry BrowserLayout::place(QSize client) const {
    const int w = client.width();
    const int h = client.height();
    const auto x = [this](int points) { return m_scale.x(points); };
    const auto y = [this](int points) { return m_scale.y(points); };
    // Below the explanation every row moves down by the text's growth.
    const auto below = [this](int points) { return m_scale.y(points) + m_growth; };
    const int fullWidth = w - x(16);
    // Leaves 8 points at the left, 8 before the buttons and 8 at the right: 24 besides the button
    // width.
    const int listWidth = w - x(m_bw + 24);
    const int buttonLeft = w - x(m_bw + 8);
    const QSize button(x(m_bw), y(18));

    BrowserGeometry g;
    // Centres the icon under the buttons: for a width of 50 points the column's middle is 25 + 8 =
    // 33 points from the right edge, and 16 pixels are half the icon.
    g.icon = QPoint(w - x(m_bw / 2 + 8) - 16, h - y(16) - 32);
    g.text = QRect(x(8), y(8), fullWidth, y(42) + m_growth);
    g.selectedLabel = QRect(x(8), below(58), fullWidth, y(14));
    g.selectedEdit = QRect(x(8), below(72) + 1, fullWidth, y(14));
    g.directoriesLabel = QRect(x(8), below(94) + 1, listWidth, y(14));
    g.directoryList = QRect(x(8), below(108) + 3, listWidth, y(84));
    g.drivesLabel = QRect(x(8), below(200) + 3, w - x(m_bw + 40), y(14));
    g.driveList = QRect(x(8), below(214) + 3, w - x(m_bw + 40), y(56));
    g.ok = QRect(QPoint(buttonLeft, below(108) + 3), button);
    g.cancel = QRect(QPoint(buttonLeft, below(134) + 3), button);
    g.help = QRect(QPoint(buttonLeft, below(160) + 3), button);
    return g;
}

} // namespace installer

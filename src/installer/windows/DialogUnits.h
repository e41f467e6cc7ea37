// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialog units of a dialog template: a quarter of the dialog font's average character width
// across and an eighth of its height down, so the template follows the font it is shown in.

#include <QRect>

class QFontMetrics;

namespace installer {

class DialogUnits {
public:
    DialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}
    // Base units of a font: the rounded average width of the 52 Latin letters, and the height.
    static DialogUnits fromFont(const QFontMetrics& metrics);

    int x(int units) const;
    int y(int units) const;
    QRect toPixels(const QRect& units) const;
    int baseX() const { return m_baseX; }
    int baseY() const { return m_baseY; }

private:
    int m_baseX;
    int m_baseY;
};

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display's pixels per inch on each axis: turns the installer's points (72 per inch) into
// pixels, rounding to the nearest pixel as the layouts expect.

namespace installer {

class PointScale {
public:
    PointScale(int dpiX, int dpiY) : m_dpiX(dpiX), m_dpiY(dpiY) {}

    int x(int points) const { return toPixels(points, m_dpiX); }
    int y(int points) const { return toPixels(points, m_dpiY); }
    // The fewest points across (down) whose pixels hold the given width (height): used where a
    // host font is larger than the one the layout was drawn for.
    int pointsAcross(int pixels) const { return pointsCovering(pixels, m_dpiX); }
    int pointsDown(int pixels) const { return pointsCovering(pixels, m_dpiY); }
    int dpiX() const { return m_dpiX; }
    int dpiY() const { return m_dpiY; }

private:
    static int toPixels(int points, int dpi);
    static int pointsCovering(int pixels, int dpi);
    int m_dpiX;
    int m_dpiY;
};

} // namespace installer

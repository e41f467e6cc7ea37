#pragma once
// The display's pixels per inch on each axis: turns the installer's points (72 per inch) into
// pixels, rounding to the nearest pixel as the layouts expect.

namespace installer {

class PointScale {
public:
    PointScale(int dpiX, int dpiY) : m_dpiX(dpiX), m_dpiY(dpiY) {}

    int x(int points) const { return toPixels(points, m_dpiX); }
    int y(int points) const { return toPixels(points, m_dpiY); }
    // The fewest points across whose pixels hold the given width: used where a host font is
    // wider than the one the layout was drawn for.
    int pointsAcross(int pixels) const;
    int dpiX() const { return m_dpiX; }
    int dpiY() const { return m_dpiY; }

private:
    static int toPixels(int points, int dpi);
    int m_dpiX;
    int m_dpiY;
};

} // namespace installer

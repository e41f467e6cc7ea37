// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/UiFonts.h"

#include <cstdint>

namespace installer {

int PointsToPixels(int n, int pixelsPerInch) {
    const std::int64_t product = std::int64_t(n) * pixelsPerInch;
    const std::int64_t half = product >= 0 ? 36 : -36;
    return int((product + half) / 72);
}

std::optional<QFont> CreateUiFont(const QString& face, int points, bool bold, bool italic,
                                  int pixelsPerInchY) {
    const int pixels = PointsToPixels(points, pixelsPerInchY);
    if (pixels <= 0)
        return std::nullopt;
    QFont font(face);
    // The old fonts were asked for by character height, which is what a pixel size gives.
    font.setPixelSize(pixels);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setStyleHint(QFont::SansSerif, QFont::PreferQuality);
    font.setFixedPitch(false);
    return font;
}

} // namespace installer

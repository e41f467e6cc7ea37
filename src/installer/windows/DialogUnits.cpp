// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/DialogUnits.h"

#include <QFontMetrics>
#include <QString>

#include <cstdint>

namespace installer {
namespace {

// Converts dialog units to pixels through a font's base units, adding half the divisor to round;
// with baseX 7, 10 units across give (70 + 2) / 4 = 18 pixels. The product is 64 bits wide so that
// it cannot overflow.
int scaled(int units, int base, int divisor) {
    const std::int64_t product = std::int64_t(units) * base;
    return int((product + divisor / 2) / divisor);
}

} // namespace

DialogUnits DialogUnits::fromFont(const QFontMetrics& metrics) {
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Halving with + 1 rounds the average up from .5: 338 pixels give (13 + 1) / 2 = 7.
    return {(letters / 26 + 1) / 2, metrics.height()};
}

int DialogUnits::x(int units) const {
    return scaled(units, m_baseX, 4);
}

int DialogUnits::y(int units) const {
    return scaled(units, m_baseY, 8);
}

QRect DialogUnits::toPixels(const QRect& units) const {
    return {x(units.x()), y(units.y()), x(units.width()), y(units.height())};
}

} // namespace installer

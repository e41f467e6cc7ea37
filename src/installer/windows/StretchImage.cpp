// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/StretchImage.h"

#include <algorithm>
#include <vector>

namespace installer {
namespace {

// The source cells [first, last) that fall on each target cell along one axis: at least one.
std::vector<std::pair<int, int>> spans(int from, int to) {
    // A negative target size gives an empty list instead of a huge vector size.
    std::vector<std::pair<int, int>> result(std::size_t(std::max(to, 0)));
    for (int i = 0; i < to; ++i) {
        // The product is 64-bit so that large sizes cannot overflow. Shrinking 5 cells to 2 gives
        // [0, 2) and [2, 5), and the last span ends exactly at the source's edge.
        const int first = int(qint64(i) * from / to);
        // When growing, both divisions can give the same cell, so the span is widened to one: 2
        // cells to 4 gives cells 0, 0, 1, 1.
        const int last = std::max(first + 1, int(qint64(i + 1) * from / to));
        result[std::size_t(i)] = {first, last};
    }
    return result;
}

QRgb combine(QRgb a, QRgb b, StretchMode mode) {
    switch (mode) {
    case StretchMode::BlackOnWhite:
        return a & b;
    case StretchMode::WhiteOnBlack:
        return a | b;
    case StretchMode::ColourOnColour:
        break;
    }
    return a;
}

} // namespace

QImage stretchImage(const QImage& source, QSize size, StretchMode mode) {
    const QImage from = source.convertToFormat(QImage::Format_RGB32);
    QImage to(size, QImage::Format_RGB32);
    if (from.isNull() || to.isNull())
        return to;
    const auto columns = spans(from.width(), size.width());
    const auto rows = spans(from.height(), size.height());
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(to.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Starting from the first cell is harmless to the loop below, which meets it again:
            // AND or OR of a value with itself changes nothing.
            QRgb value = from.pixel(columns[std::size_t(x)].first, rows[std::size_t(y)].first);
            for (int sy = rows[std::size_t(y)].first; sy < rows[std::size_t(y)].second; ++sy) {
                const auto* sourceLine = reinterpret_cast<const QRgb*>(from.constScanLine(sy));
                for (int sx = columns[std::size_t(x)].first; sx < columns[std::size_t(x)].second; ++sx)
                    value = combine(value, sourceLine[sx], mode);
            }
            // RGB32 expects the top byte to be 0xFF.
            line[x] = value | 0xFF000000u;
        }
    }
    return to;
}

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bitmap files made by the tests, field by field, so that each test can break exactly the
// field it is about.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QtGui/qrgb.h>

#include <cstdint>
#include <optional>

namespace windowstest {

struct BitmapBytes {
    std::int32_t width = 4;
    std::int32_t height = 2;
    std::uint16_t bitCount = 8;
    std::uint32_t headerSize = 40;
    std::uint32_t compression = 0;
    QList<QRgb> table;                        // written as the colour table
    std::optional<std::uint32_t> coloursUsed; // default: the table's size
    std::optional<std::uint32_t> imageSize;   // default: the bits' size
    std::optional<std::uint32_t> bitsOffset;  // default: right after the table (and gap)
    int gap = 0;                              // bytes between the table and the bits
    QByteArray bits;                          // rows bottom-up, padded to 4 bytes

    QByteArray bytes() const;
};

// Bytes per row of a picture, padded to 4 bytes.
int paddedRow(int width, int bitCount);
// A 24-bit file of the image (rows bottom-up).
BitmapBytes rgbBitmap(const QImage& image);
// An 8-bit file of the image, its colours as the table (at most 256 of them).
BitmapBytes indexedBitmap(const QImage& image);

} // namespace windowstest

// SPDX-License-Identifier: GPL-3.0-or-later
#include "BitmapBytes.h"

#include <QDataStream>
#include <QIODevice>

namespace windowstest {

// Builds bitmap files in memory from QImages or from hand-set fields. rgbBitmap and indexedBitmap
// fill the fields, and bytes() writes them in file order, working out offset, image size and
// colour count unless a test has set them. Rows are rounded up to whole 32-bit units: 3 pixels of
// 24 bits are 72 bits, and (72 + 31) / 32 * 4 gives 12 bytes.
int paddedRow(int width, int bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

QByteArray BitmapBytes::bytes() const {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    // File header, info header and 4 bytes per colour: 14 + 40 + 16 = 70 for four colours.
    const std::uint32_t tableEnd = 14 + headerSize + std::uint32_t(table.size()) * 4;
    s.writeRawData("BM", 2);
    s << std::uint32_t(0) << std::uint32_t(0);
    s << bitsOffset.value_or(tableEnd + gap);
    s << headerSize << width << height << std::uint16_t(1) << bitCount << compression;
    s << imageSize.value_or(std::uint32_t(bits.size()));
    s << std::uint32_t(2835) << std::uint32_t(2835);
    s << coloursUsed.value_or(std::uint32_t(table.size())) << std::uint32_t(0);
    // Starts at 40 because that many header bytes are already written, even when headerSize claims
    // fewer.
    for (std::uint32_t extra = 40; extra < headerSize; ++extra)
        s << std::uint8_t(0xEE); // a longer header's fields, never colours
    for (const QRgb colour : table)
        s << std::uint8_t(qBlue(colour)) << std::uint8_t(qGreen(colour)) << std::uint8_t(qRed(colour))
          << std::uint8_t(0);
    for (int i = 0; i < gap; ++i)
        s << std::uint8_t(0x77);
    s.writeRawData(bits.constData(), int(bits.size()));
    return out;
}

BitmapBytes rgbBitmap(const QImage& image) {
    BitmapBytes b;
    b.width = image.width();
    b.height = image.height();
    b.bitCount = 24;
    const int row = paddedRow(b.width, 24);
    b.bits = QByteArray(row * b.height, '\0');
    for (int y = 0; y < b.height; ++y) {
        // The image's top row goes last: with two rows, y = 0 lands in row 1.
        char* line = b.bits.data() + (b.height - 1 - y) * row;
        for (int x = 0; x < b.width; ++x) {
            const QRgb c = image.pixel(x, y);
            // The file stores blue first.
            line[x * 3] = char(qBlue(c));
            line[x * 3 + 1] = char(qGreen(c));
            line[x * 3 + 2] = char(qRed(c));
        }
    }
    return b;
}

BitmapBytes indexedBitmap(const QImage& image) {
    const QImage eight = image.convertToFormat(QImage::Format_Indexed8);
    BitmapBytes b;
    b.width = eight.width();
    b.height = eight.height();
    b.bitCount = 8;
    b.table = eight.colorTable();
    const int row = paddedRow(b.width, 8);
    b.bits = QByteArray(row * b.height, '\0');
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            b.bits[(b.height - 1 - y) * row + x] = char(eight.pixelIndex(x, y));
    return b;
}

} // namespace windowstest

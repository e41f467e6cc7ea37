// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/BitmapRle.h"

namespace installer {
namespace {

// Where the expansion writes: the pixel rows and the position in them.
class RleCanvas {
public:
    // A row's runs may fill its padding too (ImageMagick encodes the padded row): they reach
    // as far as the row's stored bytes, whose pixels past the width are never drawn.
    RleCanvas(int bitCount, std::int64_t rows, std::int64_t stride, QByteArray& out)
        : m_bitCount(bitCount), m_width(stride * 8 / bitCount), m_rows(rows), m_stride(stride), m_out(out) {
        m_out = QByteArray(stride * rows, '\0');
    }

    // Room for count pixels from the position on, in the current row.
    bool fits(std::int64_t count) const { return m_y < m_rows && m_x + count <= m_width; }
    void put(int colour) {
        char& byte = m_out[qsizetype(m_y * m_stride + (m_bitCount == 8 ? m_x : m_x / 2))];
        if (m_bitCount == 8)
            byte = char(colour);
        else
            byte = char(m_x % 2 == 0 ? (byte & 0x0F) | (colour << 4) : (byte & 0xF0) | (colour & 0x0F));
        ++m_x;
    }
    void nextRow() {
        m_x = 0;
        ++m_y;
    }
    bool move(int dx, int dy) {
        m_x += dx;
        m_y += dy;
        return m_x <= m_width && m_y < m_rows;
    }

private:
    int m_bitCount;
    std::int64_t m_width;
    std::int64_t m_rows;
    std::int64_t m_stride;
    QByteArray& m_out;
    std::int64_t m_x = 0;
    std::int64_t m_y = 0;
};

// The colour of pixel k of a run or block: the byte itself in RLE8, its nibbles by turns in RLE4.
int colourOf(unsigned char byte, int k, int bitCount) {
    if (bitCount == 8)
        return byte;
    return k % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

} // namespace

RleResult expandRle(const QByteArray& packed, int bitCount, std::int64_t rows, std::int64_t stride,
                    QByteArray& rowsOut) {
    RleCanvas canvas(bitCount, rows, stride, rowsOut);
    const auto* data = reinterpret_cast<const unsigned char*>(packed.constData());
    const qsizetype size = packed.size();
    qsizetype i = 0;
    while (i + 1 < size) {
        const int count = data[i];
        const int second = data[i + 1];
        i += 2;
        if (count > 0) {
            if (!canvas.fits(count))
                return RleResult::RunPastImage;
            for (int k = 0; k < count; ++k)
                canvas.put(colourOf(std::uint8_t(second), k, bitCount));
            continue;
        }
        switch (second) {
        case 0: // end of line
            canvas.nextRow();
            break;
        case 1: // end of bitmap
            return RleResult::Expanded;
        case 2: // move right and up
            if (i + 1 >= size)
                return RleResult::Truncated;
            if (!canvas.move(data[i], data[i + 1]))
                return RleResult::RunPastImage;
            i += 2;
            break;
        default: { // an absolute block of `second` pixels, its bytes padded to a 16-bit word
            const qsizetype bytes = bitCount == 8 ? second : (second + 1) / 2;
            if (i + bytes > size)
                return RleResult::Truncated;
            if (!canvas.fits(second))
                return RleResult::RunPastImage;
            for (int k = 0; k < second; ++k)
                canvas.put(colourOf(data[i + (bitCount == 8 ? k : k / 2)], k, bitCount));
            i += bytes + (bytes % 2);
        }
        }
    }
    return RleResult::Expanded;
}

} // namespace installer

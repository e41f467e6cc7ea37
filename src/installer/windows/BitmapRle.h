// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The run-length encodings of Windows bitmaps (RLE8 for 8 bits per pixel, RLE4 for 4), as
// paint programs and ImageMagick write them, expanded into the rows an uncompressed bitmap of
// the same size holds. The expansion reads only the packed bytes it is given and writes only
// inside the picture's stored rows (a row's padding included, which some encoders fill): a
// run, an absolute block or a move that would reach past them is refused, never clipped. Pixels the data
// leaves out (it may end early or move past them) are colour 0, as the old drawing left them.

#include <QByteArray>

#include <cstdint>

namespace installer {

enum class RleResult {
    Expanded,
    RunPastImage, // a run, block or move reaches past the picture's rows or columns
    Truncated,    // the data ends inside an escape or an absolute block
};

// packed: the image-size bytes of a bottom-up picture of `rows` rows of `stride` bytes;
// bitCount 8 (RLE8) or 4 (RLE4). The rows come out in rowsOut.
RleResult expandRle(const QByteArray& packed, int bitCount, std::int64_t rows, std::int64_t stride,
                    QByteArray& rowsOut);

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap reader on arbitrary bytes. Properties: it never reads or allocates past what the
// input holds (run-length bits expand to the picture's rows and no further); a picture it
// accepts has as many bits as its image size, at most 256 colours,
// no more pixels than the limit, and turns into an image of its own dimensions.
#include "installer_fuzz_check.h"

#include "installer/windows/BitmapFile.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&input);
    buffer.open(QIODevice::ReadOnly);
    const installer::BitmapRead read = installer::ReadBitmap(buffer);
    if (!read.ok()) {
        INSTALLER_CHECK(read.block.bits.isEmpty());
        return 0;
    }
    const installer::BitmapInfo& info = read.block.info;
    INSTALLER_CHECK(read.block.bits.size() == qsizetype(info.imageSize));
    // Run-length bits come out expanded, as the picture's padded rows: more than the input
    // holds, never more than the picture.
    const std::int64_t rows = std::abs(std::int64_t(info.height));
    const std::int64_t stride = (std::int64_t(info.width) * info.bitCount + 31) / 32 * 4;
    INSTALLER_CHECK(qsizetype(info.imageSize) <= input.size() || std::int64_t(info.imageSize) == stride * rows);
    INSTALLER_CHECK(read.block.colours.size() == qsizetype(info.coloursUsed));
    INSTALLER_CHECK(info.coloursUsed <= 256);
    INSTALLER_CHECK(info.width > 0 && info.height != 0);
    INSTALLER_CHECK(std::int64_t(info.width) * std::abs(std::int64_t(info.height)) <=
                    installer::MaxBitmapPixels);
    const QImage image = installer::bitmapImage(read.block);
    INSTALLER_CHECK(image.width() == info.width);
    INSTALLER_CHECK(image.height() == std::abs(std::int64_t(info.height)));
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/BitmapFile.h"

#include "installer/windows/BitmapRle.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cstdlib>

namespace installer {
namespace {

// Turns the bytes of a bitmap file into a block of uncompressed rows, and such a block into a
// QImage. ReadBitmap reads both headers, lets checkLayout settle the offsets and fill in missing
// sizes, then seeks to the colour table and the bits and expands packed bits in place. The first
// step that fails ends the read, and its BitmapError is put into words by bitmapErrorText.
// bitmapImage indexes the bits without checking their length, so it relies on a block from a
// successful read.
constexpr qint64 FileHeaderSize = 14;
constexpr qint64 InfoHeaderSize = 40;
constexpr std::uint32_t CoreHeaderSize = 12;

// Built byte by byte, so the result depends neither on the host's byte order nor on alignment: 28
// 00 00 00 gives 40. The caller must make sure that four bytes exist from offset on.
std::uint32_t little32(const QByteArray& bytes, int offset) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + offset;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t little16(const QByteArray& bytes, int offset) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + offset;
    return std::uint16_t(p[0] | p[1] << 8);
}

// Offsets count from the start of the info header, not of the file. The last field read ends at
// byte 35, within the 40 bytes ReadBitmap insists on. Width and height are taken as signed, so FF
// FF FF FF becomes -1.
BitmapInfo infoFrom(const QByteArray& header) {
    BitmapInfo info;
    info.headerSize = little32(header, 0);
    info.width = std::int32_t(little32(header, 4));
    info.height = std::int32_t(little32(header, 8));
    info.bitCount = little16(header, 14);
    info.compression = little32(header, 16);
    info.imageSize = little32(header, 20);
    info.coloursUsed = little32(header, 32);
    return info;
}

// Bytes per row: the pixels' bits rounded up to whole 32-bit words.
qint64 rowBytes(const BitmapInfo& info) {
    // Ten pixels of 24 bits are 240 bits: (240 + 31) / 32 is 8 words, so 32 bytes, two of them
    // padding. The product is taken in 64 bits because the width may not have been checked against
    // a limit by the type alone.
    return (qint64(info.width) * info.bitCount + 31) / 32 * 4;
}

qint64 rowCount(const BitmapInfo& info) {
    // Widened before abs, since -2147483648 has no positive counterpart in 32 bits.
    return std::abs(qint64(info.height));
}

// Where a checked file's parts lie.
struct Layout {
    qint64 tableOffset = 0;
    int colourCount = 0;
    qint64 bitsOffset = 0;
    BitmapInfo info;
};

// Checks the headers against each other and against the file's length; nothing has been
// allocated from the file's figures yet.
BitmapError checkLayout(const QByteArray& fileHeader, const BitmapInfo& read, qint64 fileLength,
                        Layout& layout) {
    // Missing sizes are filled in on this copy, while the caller keeps the figures as read for its
    // error messages. The layout is complete only when None is returned.
    BitmapInfo info = read;
    // Comes first because the 12-byte form has 16-bit dimensions, so the other fields infoFrom
    // decoded mean nothing for it.
    if (info.headerSize == CoreHeaderSize)
        return BitmapError::CoreHeader;
    if (info.width <= 0 || info.height == 0)
        return BitmapError::NotABitmap;
    const bool indexed = info.bitCount == 1 || info.bitCount == 4 || info.bitCount == 8;
    if (!indexed && info.bitCount != 24)
        return BitmapError::Unsupported;
    const bool rle = info.compression != BitmapUncompressed;
    if ((info.compression == BitmapRle8 && info.bitCount != 8) ||
        (info.compression == BitmapRle4 && info.bitCount != 4) ||
        (rle && info.compression != BitmapRle8 && info.compression != BitmapRle4))
        return BitmapError::UnsupportedCompression;
    if (rle && info.height < 0)
        return BitmapError::TopDownRle;
    if (info.coloursUsed > 256)
        return BitmapError::TooManyColours;
    // Both factors fit 32 bits, so the 64-bit product cannot overflow. Stored rows take at most 4
    // bytes per pixel (a 24-bit row one pixel wide), which keeps the byte count computed next
    // within 2^28 and its later cast to 32 bits lossless.
    if (qint64(info.width) * rowCount(info) > MaxBitmapPixels)
        return BitmapError::TooLarge;

    const qint64 needed = rowBytes(info) * rowCount(info);
    // Packed bits have no size of their own to check: the header's bounds what is read.
    if (rle && info.imageSize == 0)
        return BitmapError::BadImageSize;
    // Only uncompressed bits get this far with a size of 0. A size larger than the rows need is
    // accepted and read in full.
    if (info.imageSize == 0)
        info.imageSize = std::uint32_t(needed);
    else if (!rle && info.imageSize < needed)
        return BitmapError::BadImageSize;
    // A count of 0 means the full range for indexed pixels, 16 at 4 bits, and no table at 24 bits.
    // A count given at 24 bits is kept, so that table is read too.
    const int colourCount = info.coloursUsed != 0 ? int(info.coloursUsed) : indexed ? 1 << info.bitCount : 0;
    info.coloursUsed = std::uint32_t(colourCount);

    // The table follows the info header; a longer header than the 40 bytes used is skipped.
    layout.tableOffset = FileHeaderSize + std::max<qint64>(InfoHeaderSize, info.headerSize);
    // With a 40-byte info header the table starts at 14 + 40 = 54; 256 colours of 4 bytes end it
    // at 1078.
    const qint64 tableEnd = layout.tableOffset + qint64(colourCount) * 4;
    if (tableEnd > fileLength)
        return BitmapError::Truncated;
    const qint64 fileBitsOffset = little32(fileHeader, 10);
    if (fileBitsOffset != 0 && fileBitsOffset < tableEnd)
        return BitmapError::BadBitsOffset;
    // An offset of 0 means that the bits follow the table directly.
    layout.bitsOffset = fileBitsOffset != 0 ? fileBitsOffset : tableEnd;
    // Added in 64 bits so that large figures cannot wrap round. Once this holds, the image size is
    // no more than the file's length, which bounds the buffer readBits allocates.
    if (layout.bitsOffset + qint64(info.imageSize) > fileLength)
        return BitmapError::Truncated;
    layout.colourCount = colourCount;
    layout.info = info;
    return BitmapError::None;
}

bool readExactly(QIODevice& device, char* into, qint64 size) {
    return device.read(into, size) == size;
}

// Fills bits with exactly size bytes. The callback is skipped after a shorter last chunk: 70000
// bytes are read as 32768, 32768 and 4464, with two calls.
BitmapError readBits(QIODevice& device, qint64 size, QByteArray& bits,
                     const std::function<void()>& afterChunk) {
    bits.resize(size);
    for (qint64 done = 0; done < size;) {
        const qint64 chunk = std::min<qint64>(BitmapChunkSize, size - done);
        if (!readExactly(device, bits.data() + done, chunk))
            return BitmapError::Truncated;
        done += chunk;
        if (chunk == BitmapChunkSize && afterChunk)
            afterChunk();
    }
    return BitmapError::None;
}

// Carries the header along because several messages quote its bit count, compression or
// dimensions.
BitmapRead failure(BitmapError error, const BitmapInfo& info = {}) {
    BitmapRead result;
    result.error = error;
    result.block.info = info;
    return result;
}

// The block's bits as uncompressed rows, its header saying so.
BitmapError expandBits(BitmapBlock& block) {
    BitmapInfo& info = block.info;
    if (info.compression == BitmapUncompressed)
        return BitmapError::None;
    QByteArray rows;
    // Works with the stride rather than the width, so the expanded rows have the same padding as
    // uncompressed ones and bitmapImage can treat both alike.
    switch (expandRle(block.bits, info.bitCount, rowCount(info), rowBytes(info), rows)) {
    case RleResult::RunPastImage:
        return BitmapError::RunPastImage;
    case RleResult::Truncated:
        return BitmapError::Truncated;
    case RleResult::Expanded:
        break;
    }
    block.bits = rows;
    // Compression and size change together with the bits; otherwise the header would still
    // describe the packed data.
    info.compression = BitmapUncompressed;
    info.imageSize = std::uint32_t(rows.size());
    return BitmapError::None;
}

} // namespace

BitmapRead ReadBitmap(QIODevice& device, const std::function<void()>& afterChunk) {
    const qint64 length = device.size();
    // The headers are read one after the other from the device's current position, whereas the
    // table and bits are reached by absolute seeks. That is why the device must start at 0.
    const QByteArray fileHeader = device.read(FileHeaderSize);
    if (fileHeader.size() != FileHeaderSize || !fileHeader.startsWith("BM"))
        return failure(fileHeader.size() == FileHeaderSize ? BitmapError::NotABitmap
                                                           : BitmapError::Truncated);
    const QByteArray infoHeader = device.read(InfoHeaderSize);
    if (infoHeader.size() != InfoHeaderSize)
        return failure(BitmapError::Truncated);

    Layout layout;
    const BitmapInfo info = infoFrom(infoHeader);
    if (const BitmapError error = checkLayout(fileHeader, info, length, layout); error != BitmapError::None)
        return failure(error, info);

    BitmapRead result;
    result.block.info = layout.info;
    // Left uninitialized because readExactly either fills all of it or ends the read.
    QByteArray table(qsizetype(layout.colourCount) * 4, Qt::Uninitialized);
    if (!device.seek(layout.tableOffset) || !readExactly(device, table.data(), table.size()))
        return failure(BitmapError::Truncated);
    result.block.colours.reserve(layout.colourCount);
    for (int i = 0; i < layout.colourCount; ++i) {
        const auto* entry = reinterpret_cast<const unsigned char*>(table.constData()) + i * 4;
        // An entry is stored as blue, green, red and a fourth byte that is ignored: 00 00 FF 00 is
        // red.
        result.block.colours.append(qRgb(entry[2], entry[1], entry[0]));
    }
    if (!device.seek(layout.bitsOffset))
        return failure(BitmapError::Truncated);
    // Uses the filled-in image size, while the failures below report the header as read.
    if (const BitmapError error = readBits(device, layout.info.imageSize, result.block.bits, afterChunk);
        error != BitmapError::None)
        return failure(error, info);
    if (const BitmapError error = expandBits(result.block); error != BitmapError::None)
        return failure(error, info);
    return result;
}

BitmapRead ReadBitmapFile(const QString& hostPath, const std::function<void()>& afterChunk) {
    QFile file(hostPath);
    if (!file.open(QIODevice::ReadOnly))
        return failure(BitmapError::CannotOpen);
    return ReadBitmap(file, afterChunk);
}

QString bitmapErrorText(const BitmapRead& read) {
    const BitmapInfo& info = read.block.info;
    switch (read.error) {
    case BitmapError::None:
    case BitmapError::CannotOpen:
        return {};
    case BitmapError::NotABitmap:
        return QStringLiteral(
            "The file is not a Windows bitmap (one begins with \"BM\" and has a width and a "
            "height).");
    case BitmapError::CoreHeader:
        return QStringLiteral("OS/2 bitmaps are not supported: save it as a Windows bitmap.");
    case BitmapError::Unsupported:
        return QStringLiteral("Bitmaps of %1 bits per pixel are not supported: save it with 1, 4, 8 or 24.")
            .arg(info.bitCount);
    case BitmapError::UnsupportedCompression:
        return QStringLiteral(
                   "Compression %1 at %2 bits per pixel is not supported: save it uncompressed, or "
                   "with RLE8 at 8 bits or RLE4 at 4 bits per pixel.")
            .arg(info.compression)
            .arg(info.bitCount);
    case BitmapError::TopDownRle:
        return QStringLiteral("Its compressed rows run from the top down, which bitmaps do not allow.");
    case BitmapError::TooManyColours:
        return QStringLiteral("Its color table has more than 256 colors.");
    case BitmapError::TooLarge:
        return QStringLiteral("It has more than %1 pixels.").arg(MaxBitmapPixels);
    case BitmapError::BadImageSize:
        return QStringLiteral("Its header gives an image size too small for its rows.");
    case BitmapError::BadBitsOffset:
        return QStringLiteral("Its header places the bits inside the headers or the color table.");
    case BitmapError::Truncated:
        return QStringLiteral("The file ends before the picture does.");
    case BitmapError::RunPastImage:
        return QStringLiteral("Its compressed bits reach past the picture's %1 x %2 pixels.")
            .arg(info.width)
            .arg(rowCount(info));
    }
    return {};
}

QImage bitmapImage(const BitmapBlock& block) {
    const BitmapInfo& info = block.info;
    const int width = info.width;
    const int height = int(rowCount(info));
    const qint64 stride = rowBytes(info);
    const bool indexed = info.bitCount != 24;
    QImage image(width, height, indexed ? QImage::Format_Indexed8 : QImage::Format_RGB32);
    // QImage is null when its memory cannot be had; the caller gets that null image.
    if (image.isNull())
        return image;
    if (indexed) {
        // Cuts a table longer than the pixels can address: 20 colours at 4 bits keep the first 16,
        // while 10 colours gain six black ones.
        QList<QRgb> table = block.colours.mid(0, 1 << info.bitCount);
        table.resize(1 << info.bitCount, qRgb(0, 0, 0));
        image.setColorTable(table);
    }
    const int perByte = indexed ? 8 / info.bitCount : 0;
    const int mask = (1 << info.bitCount) - 1;
    for (int row = 0; row < height; ++row) {
        const auto* source = reinterpret_cast<const unsigned char*>(block.bits.constData()) + row * stride;
        // With a positive height the first stored row is the lowest: of three rows, row 0 goes to
        // y = 2. A negative height keeps the stored order.
        const int y = info.height > 0 ? height - 1 - row : row;
        if (indexed) {
            uchar* line = image.scanLine(y);
            for (int x = 0; x < width; ++x) {
                // The leftmost pixel sits in the highest bits. At 4 bits, pixel 0 is shifted by 4
                // and pixel 1 by 0; at 1 bit, pixel 10 is in byte 1, shifted by 5. At 8 bits the
                // shift is 0.
                const int shift = (perByte - 1 - x % perByte) * info.bitCount;
                line[x] = uchar((source[x / perByte] >> shift) & mask);
            }
        } else {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = qRgb(source[x * 3 + 2], source[x * 3 + 1], source[x * 3]);
        }
    }
    return image;
}

} // namespace installer

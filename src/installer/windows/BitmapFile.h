// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer's reader of Windows bitmap files (the desktop backdrop and the numbered
// pictures): a 14-byte file header, a 40-byte info header (a longer one read as its first 40
// bytes), a colour table and bits of 1, 4, 8 or 24 bits per pixel, rows bottom-up and padded to
// 4 bytes, uncompressed or, for 8 and 4 bits, run-length encoded (RLE8, RLE4), which is
// expanded as it is read: what comes out always holds uncompressed rows.
//
// It trusts nothing in a file: the header size, the dimensions, the bit count, the colours
// used, the image size and the bits offset are checked against each other and against the
// file's length before anything is allocated or read, so a damaged or hostile file is refused
// instead of making the installer allocate or read past what the file holds. It knows nothing
// of windows: its callers report a failure (409 for a file that cannot be opened, 414 for one
// that is refused).

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QtGui/qrgb.h>

#include <cstdint>
#include <functional>

class QIODevice;

namespace installer {

enum class BitmapError {
    None,
    CannotOpen,             // the file cannot be opened for reading
    NotABitmap,             // no "BM" signature, or a width or height of 0 or below
    CoreHeader,             // the 12-byte header of the OS/2 form
    Unsupported,            // a bit count other than 1, 4, 8 and 24
    UnsupportedCompression, // a compression other than none, RLE8 at 8 bits, RLE4 at 4 bits
    TopDownRle,             // run-length encoded rows given top-down (a negative height)
    TooManyColours,         // a colour count above 256
    TooLarge,               // width x height past what a picture may hold
    BadImageSize,           // an image size too small for the rows the dimensions need
    BadBitsOffset,          // a bits offset inside the headers or the colour table
    Truncated,              // the file ends before a header, the table or the bits
    RunPastImage,           // run-length encoded bits that reach past the picture
};

// Compression codes of the info header.
constexpr std::uint32_t BitmapUncompressed = 0;
constexpr std::uint32_t BitmapRle8 = 1;
constexpr std::uint32_t BitmapRle4 = 2;

// The fields of the info header the installer uses.
struct BitmapInfo {
    std::uint32_t headerSize = 40;
    std::int32_t width = 0;
    std::int32_t height = 0; // below 0: the rows run top-down
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0; // as read: 0 once the bits of a block are expanded
    std::uint32_t imageSize = 0;   // filled in from the dimensions when the file gives 0
    std::uint32_t coloursUsed = 0; // filled in with the colour count when the file gives 0
};

// A picture as read: its header, its colour table (empty for 24 bits without one) and its bits.
struct BitmapBlock {
    BitmapInfo info;
    QList<QRgb> colours;
    QByteArray bits;

    bool hasColourTable() const { return !colours.isEmpty(); }
};

struct BitmapRead {
    BitmapError error = BitmapError::None;
    BitmapBlock block; // on failure, the info header as far as it was read

    bool ok() const { return error == BitmapError::None; }
};

// Bits are read in chunks of this size; afterChunk runs after each full chunk (the message
// pump, so that the start-up wait window keeps turning while a large picture loads).
constexpr int BitmapChunkSize = 32768;
// The most pixels a picture may have: many times any screen, and a bound on the memory a
// file can make the installer take.
constexpr std::int64_t MaxBitmapPixels = std::int64_t(1) << 26;

// Reads a bitmap from a device open for reading, positioned at its start.
BitmapRead ReadBitmap(QIODevice& device, const std::function<void()>& afterChunk = {});
// Opens a host file and reads it.
BitmapRead ReadBitmapFile(const QString& hostPath, const std::function<void()>& afterChunk = {});

// Why a picture was refused, in words an author can act on; empty for None and CannotOpen (the
// open failure has a message of its own).
QString bitmapErrorText(const BitmapRead& read);

// The picture as an image: indexed (with the colour table, padded to the bit count's full
// range with black so that no pixel names a missing colour) for 1, 4 and 8 bits, RGB for 24.
QImage bitmapImage(const BitmapBlock& block);

} // namespace installer

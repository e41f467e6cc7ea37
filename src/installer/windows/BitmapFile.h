#pragma once
// The installer's reader of Windows bitmap files (the desktop backdrop and the numbered
// pictures): a 14-byte file header, a 40-byte info header, a colour table and uncompressed
// bits of 1, 4, 8 or 24 bits per pixel, rows bottom-up and padded to 4 bytes.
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
    CannotOpen,     // the file cannot be opened for reading
    NotABitmap,     // no "BM" signature, or a width or height of 0 or below
    CoreHeader,     // the 12-byte header of the OS/2 form
    Unsupported,    // compressed bits, or a bit count other than 1, 4, 8 and 24
    TooManyColours, // a colour count above 256
    TooLarge,       // width x height past what a picture may hold
    BadImageSize,   // an image size too small for the rows the dimensions need
    BadBitsOffset,  // a bits offset inside the headers or the colour table
    Truncated,      // the file ends before a header, the table or the bits
};

// The fields of the info header the installer uses.
struct BitmapInfo {
    std::uint32_t headerSize = 40;
    std::int32_t width = 0;
    std::int32_t height = 0; // below 0: the rows run top-down
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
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
    BitmapBlock block;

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

// The picture as an image: indexed (with the colour table, padded to the bit count's full
// range with black so that no pixel names a missing colour) for 1, 4 and 8 bits, RGB for 24.
QImage bitmapImage(const BitmapBlock& block);

} // namespace installer

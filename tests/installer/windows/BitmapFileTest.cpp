// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap reader on files the tests make: what it reads from 1, 4, 8 and 24-bit files with
// and without colour tables, sizes and offsets, and every inconsistency it refuses before it
// allocates anything.
#include "BitmapBytes.h"

#include "installer/windows/BitmapFile.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using installer::BitmapError;
using installer::BitmapRead;
using windowstest::BitmapBytes;

// Feeds files built in memory to the reader and checks either the error it returns or the header,
// colours, bits and finished image. eightBit is the valid picture most cases start from and then
// alter in one place, while packed wraps run-length data and indexes turns an image back into
// numbers to compare. readBytes keeps its own copy of the bytes for the buffer to read from, and
// counts the reader's callbacks if given a counter. The last tests use stored pictures and a file
// on disk, so that opening by name is covered as well.
BitmapRead readBytes(const QByteArray& bytes, int* chunks = nullptr) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return installer::ReadBitmap(buffer, [chunks] {
        if (chunks)
            ++*chunks;
    });
}

// Blue runs against red and green, so an entry shows both its index and its channel order: entry 1
// is (1, 1, 254).
QList<QRgb> greyTable(int count) {
    QList<QRgb> table;
    for (int i = 0; i < count; ++i)
        table.append(qRgb(i, i, 255 - i));
    return table;
}

// A 4 x 2 picture, 8 bits, two rows of indexes.
BitmapBytes eightBit() {
    // Width 4 and height 2 come from the defaults, so a row is 4 bytes and needs no padding.
    BitmapBytes b;
    b.table = greyTable(4);
    b.bits = QByteArray::fromHex("00010203"
                                 "03020100"); // bottom row first
    return b;
}

TEST(BitmapFile, TwentyFourBitsWithoutTableAreDrawnWithTheirOwnColours) {
    QImage source(3, 2, QImage::Format_RGB32);
    // Six different colours, so a swapped channel, a flipped row or a misread padding byte changes
    // some pixel.
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(0, 255, 0));
    source.setPixel(2, 0, qRgb(0, 0, 255));
    source.setPixel(0, 1, qRgb(10, 20, 30));
    source.setPixel(1, 1, qRgb(40, 50, 60));
    source.setPixel(2, 1, qRgb(70, 80, 90));
    const BitmapRead read = readBytes(windowstest::rgbBitmap(source).bytes());
    ASSERT_TRUE(read.ok());
    EXPECT_FALSE(read.block.hasColourTable());
    EXPECT_EQ(read.block.info.coloursUsed, 0u);
    const QImage image = installer::bitmapImage(read.block);
    EXPECT_EQ(image.colorCount(), 0);
    EXPECT_EQ(image.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.pixel(x, y), source.pixel(x, y)) << x << "," << y;
}

TEST(BitmapFile, EightBitsWithColoursUsedZeroTakeAFullTable) {
    BitmapBytes b = eightBit();
    b.table = greyTable(256);
    // The header says 0 while 256 entries are written. At 8 bits the reader takes 0 as a full
    // table and stores 256 in the block.
    b.coloursUsed = 0;
    const BitmapRead read = readBytes(b.bytes());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.block.info.coloursUsed, 256u);
    EXPECT_EQ(read.block.colours.size(), 256);
    const QImage image = installer::bitmapImage(read.block);
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.colorCount(), 256);
    EXPECT_EQ(image.pixelIndex(1, 0), 2); // the top row is the file's last
    // The bottom row starts with indexes 0 and 1, so this pixel takes entry 1.
    EXPECT_EQ(image.pixel(1, 1), qRgb(1, 1, 254));
}

TEST(BitmapFile, ImageSizeZeroIsWorkedOutWithRowsPaddedToFourBytes) {
    QImage source(3, 2, QImage::Format_RGB32);
    source.fill(qRgb(1, 2, 3));
    BitmapBytes b = windowstest::rgbBitmap(source);
    b.imageSize = 0;
    const BitmapRead read = readBytes(b.bytes());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.block.info.imageSize, 24u); // 9 bytes a row, padded to 12
    EXPECT_EQ(read.block.bits.size(), 24);
    EXPECT_EQ(installer::bitmapImage(read.block).pixel(2, 1), qRgb(1, 2, 3));
}

TEST(BitmapFile, BitsAreReadFromAnOffsetPastTheTable) {
    BitmapBytes b = eightBit();
    // The offset becomes 80 instead of 70. Reading straight on after the table would return filler
    // bytes as pixels.
    b.gap = 10;
    const BitmapRead read = readBytes(b.bytes());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.block.bits, b.bits);
}

TEST(BitmapFile, OneAndFourBitPixelsAndTopDownRows) {
    BitmapBytes four;
    four.width = 3;
    four.height = -1; // top-down
    four.bitCount = 4;
    four.table = greyTable(16);
    // The high half of each byte is the left pixel: 5a gives 5 and 10, and 30 gives 3. The rest
    // pads the row to 4 bytes.
    four.bits = QByteArray::fromHex("5a300000");
    QImage image = installer::bitmapImage(readBytes(four.bytes()).block);
    EXPECT_EQ(image.size(), QSize(3, 1));
    EXPECT_EQ(image.pixelIndex(0, 0), 5);
    EXPECT_EQ(image.pixelIndex(1, 0), 10);
    EXPECT_EQ(image.pixelIndex(2, 0), 3);

    BitmapBytes one;
    one.width = 10;
    one.height = 1;
    one.bitCount = 1;
    one.table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    // The highest bit is the leftmost pixel: a1 is 10100001 and c0 begins with 11, which gives the
    // ten digits expected below.
    one.bits = QByteArray::fromHex("a1c00000");
    image = installer::bitmapImage(readBytes(one.bytes()).block);
    QString pixels;
    for (int x = 0; x < 10; ++x)
        pixels += QString::number(image.pixelIndex(x, 0));
    EXPECT_EQ(pixels, QStringLiteral("1010000111"));
}

TEST(BitmapFile, PixelsNamingColoursPastTheTableAreBlack) {
    BitmapBytes b = eightBit();
    // The pixels still use indexes up to 3. The one checked below has index 3, beyond the two
    // colours, and the image's table is filled up to 256 entries so that it has a colour to find.
    b.table = greyTable(2);
    const QImage image = installer::bitmapImage(readBytes(b.bytes()).block);
    EXPECT_EQ(image.colorCount(), 256);
    EXPECT_EQ(image.pixel(3, 1), qRgb(0, 0, 0));
}

TEST(BitmapFile, ALongerInfoHeaderIsSkippedBeforeTheTable) {
    BitmapBytes b = eightBit();
    // Adds 68 filler bytes after the usual 40. A reader that looked for the table at a fixed place
    // would take them for colours.
    b.headerSize = 108;
    const BitmapRead read = readBytes(b.bytes());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.block.colours, b.table);
    EXPECT_EQ(read.block.bits, b.bits);
}

TEST(BitmapFile, LargeBitsAreReadInChunksWithThePumpBetween) {
    QImage source(256, 86, QImage::Format_RGB32); // 768 x 86 = 66048 bytes: two full chunks
    source.fill(qRgb(9, 8, 7));
    int chunks = 0;
    const BitmapRead read = readBytes(windowstest::rgbBitmap(source).bytes(), &chunks);
    ASSERT_TRUE(read.ok());
    // Depends on the reader's chunk size: if that changes, the picture size or this number has to
    // follow.
    EXPECT_EQ(chunks, 2);
    EXPECT_EQ(installer::bitmapImage(read.block).pixel(255, 85), qRgb(9, 8, 7));
}

struct Refusal {
    const char* name;
    // A function rather than the bytes, so each file is built when its own case runs, under the
    // trace that names it.
    std::function<QByteArray()> bytes;
    BitmapError error;
};

TEST(BitmapFile, RefusesWhatDoesNotAddUp) {
    // Each case starts from a fresh valid file and applies one change, so the error can only come
    // from that change. The inner lambda captures the change by value because it runs after this
    // call has returned.
    const auto with = [](std::function<void(BitmapBytes&)> change) {
        return [change] {
            BitmapBytes b = eightBit();
            change(b);
            return b.bytes();
        };
    };
    // The valid file is 78 bytes: headers up to 54, the table up to 70, then 8 bytes of pixels. So
    // 30 bytes end inside the info header, and 60 is inside the table both as a length and as an
    // offset. 0x40000001 colours of 4 bytes would come to just 4 in 32 bits, so the count has to
    // be checked before it is multiplied.
    const Refusal cases[] = {
        {"truncated bits", [] { return eightBit().bytes().chopped(1); }, BitmapError::Truncated},
        {"truncated info header", [] { return eightBit().bytes().left(30); }, BitmapError::Truncated},
        {"truncated file header", [] { return QByteArray("BM\0\0", 4); }, BitmapError::Truncated},
        {"table past the end", [] { return eightBit().bytes().left(60); }, BitmapError::Truncated},
        {"not BM", [] { return eightBit().bytes().replace(0, 2, "MZ"); }, BitmapError::NotABitmap},
        {"12-byte header", with([](BitmapBytes& b) { b.headerSize = 12; }), BitmapError::CoreHeader},
        {"width x height past 32 bits", with([](BitmapBytes& b) {
             // 65536 x 65536 is 2^32, which becomes 0 in 32 bits. With the small image size below,
             // a product that wrapped would go unnoticed.
             b.width = 65536;
             b.height = 65536;
             b.bitCount = 1;
             b.imageSize = 4;
         }),
         BitmapError::TooLarge},
        {"width x height past the limit", with([](BitmapBytes& b) {
             b.width = 10000;
             // Negative, so the limit has to be applied to the height without its sign.
             b.height = -10000;
         }),
         BitmapError::TooLarge},
        {"257 colours", with([](BitmapBytes& b) { b.coloursUsed = 257; }), BitmapError::TooManyColours},
        {"colours used near 2^32", with([](BitmapBytes& b) { b.coloursUsed = 0x40000001; }),
         BitmapError::TooManyColours},
        {"width 0", with([](BitmapBytes& b) { b.width = 0; }), BitmapError::NotABitmap},
        {"negative width", with([](BitmapBytes& b) { b.width = -4; }), BitmapError::NotABitmap},
        {"height 0", with([](BitmapBytes& b) { b.height = 0; }), BitmapError::NotABitmap},
        {"16 bits", with([](BitmapBytes& b) { b.bitCount = 16; }), BitmapError::Unsupported},
        {"RLE8 at 4 bits", with([](BitmapBytes& b) {
             // Compression 1 goes with 8 bits and 2 with 4 bits; the mixed pairs are refused.
             b.compression = 1;
             b.bitCount = 4;
         }),
         BitmapError::UnsupportedCompression},
        {"RLE4 at 8 bits", with([](BitmapBytes& b) { b.compression = 2; }),
         BitmapError::UnsupportedCompression},
        {"bit fields", with([](BitmapBytes& b) { b.compression = 3; }), BitmapError::UnsupportedCompression},
        {"RLE8 rows top-down", with([](BitmapBytes& b) {
             b.compression = 1;
             // Run-length rows are accepted only bottom-up, unlike the plain top-down rows read
             // above.
             b.height = -2;
         }),
         BitmapError::TopDownRle},
        {"RLE8 without an image size", with([](BitmapBytes& b) {
             b.compression = 1;
             // Plain rows let the reader work out a missing size from width and height. The length
             // of run-length data does not follow from them, so 0 is refused here.
             b.imageSize = 0;
         }),
         BitmapError::BadImageSize},
        {"image size below the rows", with([](BitmapBytes& b) { b.imageSize = 7; }),
         BitmapError::BadImageSize},
        {"image size past the end", with([](BitmapBytes& b) { b.imageSize = 0xFFFFFFF0; }),
         BitmapError::Truncated},
        {"bits offset inside the table", with([](BitmapBytes& b) { b.bitsOffset = 60; }),
         BitmapError::BadBitsOffset},
        {"bits offset past the end", with([](BitmapBytes& b) { b.bitsOffset = 0xFFFFFFFF; }),
         BitmapError::Truncated},
        {"huge header size",
         [] {
             QByteArray bytes = eightBit().bytes();
             // The header size starts at byte 14, lowest byte first, so this sets its highest byte
             // and 40 becomes 0x7F000028, far past the end of the file.
             bytes[14 + 3] = char(0x7F);
             return bytes;
         },
         BitmapError::Truncated},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const BitmapRead read = readBytes(c.bytes());
        // Compared as int, so a mismatch prints the two numbers.
        EXPECT_EQ(int(read.error), int(c.error));
        EXPECT_TRUE(read.block.bits.isEmpty());
    }
}

// A width x 2 picture of the bit count, its packed bits as given.
BitmapBytes packed(int bitCount, int width, const QByteArray& hex) {
    BitmapBytes b;
    b.width = width;
    b.bitCount = std::uint16_t(bitCount);
    // The height stays at its default of 2 and the image size defaults to the length of the
    // encoded data. The tables are full, so each index a case uses has a colour.
    b.compression = bitCount == 8 ? 1 : 2;
    b.table = greyTable(bitCount == 8 ? 256 : 16);
    // fromHex skips the spaces, which are there to set the codes apart.
    b.bits = QByteArray::fromHex(hex);
    return b;
}

// The colour indexes of a picture, row by row from the top.
QList<QList<int>> indexes(const QImage& image) {
    QList<QList<int>> rows;
    for (int y = 0; y < image.height(); ++y) {
        QList<int> row;
        for (int x = 0; x < image.width(); ++x)
            row << image.pixelIndex(x, y);
        rows << row;
    }
    return rows;
}

TEST(BitmapFile, RunLengthEncodedBitsAreExpandedWithinThePicture) {
    using Rows = QList<QList<int>>;
    // In "0305 0000 0207 0109 0001" three 5s fill the bottom row, 0000 goes up a row, two 7s and a
    // 9 follow, and 0001 ends the picture. In "0002 0101 0106" the move goes one right and one up,
    // so the single 6 lands in the middle of the top row and skipped pixels stay 0. At 4 bits a
    // byte names two colours that take turns: 05A3 is 10, 3, 10, 3, 10.
    const struct {
        const char* name;
        BitmapBytes bytes;
        // The limit for a run is the padded row, not the width. Three pixels of 8 bits take 4
        // bytes, so a run of 4 is accepted and its last pixel disappears in the padding, while 5
        // is refused. Five pixels of 4 bits also take 4 bytes, room for 8 pixels, so 9 is refused.
        BitmapError error;
        Rows pixels; // top row first
    } cases[] = {
        {"RLE8 runs and end of line",
         packed(8, 3, "0305 0000 0207 0109 0001"),
         BitmapError::None,
         {{7, 7, 9}, {5, 5, 5}}},
        {"RLE8 absolute block with its pad byte",
         packed(8, 3, "0003 010203 00 0000 0304 0001"),
         BitmapError::None,
         {{4, 4, 4}, {1, 2, 3}}},
        {"RLE8 move, the rest left at colour 0",
         packed(8, 3, "0002 0101 0106 0001"),
         BitmapError::None,
         {{0, 6, 0}, {0, 0, 0}}},
        {"RLE8 ending without its end mark", packed(8, 2, "0208"), BitmapError::None, {{0, 0}, {8, 8}}},
        {"RLE4 runs alternate their two colours",
         packed(4, 5, "05A3 0000 0412 0001"),
         BitmapError::None,
         {{1, 2, 1, 2, 0}, {10, 3, 10, 3, 10}}},
        {"RLE4 absolute block padded to a word",
         packed(4, 5, "0005 ABCD E000 0000 0001"),
         BitmapError::None,
         {{0, 0, 0, 0, 0}, {10, 11, 12, 13, 14}}},
        {"a run into the row's padding",
         packed(8, 3, "0405 0001"),
         BitmapError::None,
         {{0, 0, 0}, {5, 5, 5}}},
        {"a run past the row's padding", packed(8, 3, "0505 0001"), BitmapError::RunPastImage, {}},
        {"a block past the row's padding",
         packed(8, 3, "0005 0102030405 00 0001"),
         BitmapError::RunPastImage,
         {}},
        {"an RLE4 run past the row's padding", packed(4, 5, "0911 0001"), BitmapError::RunPastImage, {}},
        {"pixels past the last row", packed(8, 3, "0000 0000 0101 0001"), BitmapError::RunPastImage, {}},
        {"a move past the picture", packed(8, 3, "0002 0002 0001"), BitmapError::RunPastImage, {}},
        {"a block cut short", packed(8, 3, "0003 0102"), BitmapError::Truncated, {}},
        {"a move cut short", packed(8, 3, "0002 01"), BitmapError::Truncated, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BitmapRead read = readBytes(c.bytes.bytes());
        ASSERT_EQ(int(read.error), int(c.error));
        if (c.error != BitmapError::None) {
            // Each refusal must also have a text to show.
            EXPECT_FALSE(installer::bitmapErrorText(read).isEmpty());
            // A refused file has no picture to compare.
            continue;
        }
        // The block holds plain rows after expansion, so its header must no longer name a
        // compression.
        EXPECT_EQ(read.block.info.compression, 0u);
        EXPECT_EQ(indexes(installer::bitmapImage(read.block)), c.pixels);
    }
}

QByteArray pictureFixture(const char* name) {
    QFile file(QStringLiteral(PICTURE_TEST_DATA "/") + QLatin1String(name));
    // A picture that cannot be opened gives no bytes, so the test fails at its ok() checks.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(BitmapFile, AnImageMagickRle8PictureIsTheSameAsItsUncompressedCopy) {
    // RLE8.BMP: convert pic.png -colors 200 -type palette BMP3:RLE8.BMP (61 x 37, odd rows);
    // PLAIN8.BMP: convert RLE8.BMP -compress none BMP3:PLAIN8.BMP.
    const BitmapRead rle = readBytes(pictureFixture("RLE8.BMP"));
    const BitmapRead plain = readBytes(pictureFixture("PLAIN8.BMP"));
    ASSERT_TRUE(rle.ok()) << installer::bitmapErrorText(rle).toStdString();
    ASSERT_TRUE(plain.ok());
    // Converted so that colours are compared rather than indexes, which could differ between two
    // files that look the same.
    const QImage expanded = installer::bitmapImage(rle.block).convertToFormat(QImage::Format_RGB32);
    const QImage stored = installer::bitmapImage(plain.block).convertToFormat(QImage::Format_RGB32);
    // Two null images would be equal, so the size shows that there really is a picture.
    EXPECT_EQ(expanded.size(), QSize(61, 37));
    EXPECT_EQ(expanded, stored);
}

TEST(BitmapFile, ARefusalSaysWhatTheAuthorCanMend) {
    BitmapBytes os2 = eightBit();
    os2.headerSize = 12;
    BitmapBytes sixteen = eightBit();
    sixteen.bitCount = 16;
    const struct {
        QByteArray bytes;
        // Only a part of the message, so the wording around it can change. The last case runs 5
        // pixels into a row of 3, and its text must give the picture's size.
        const char* text;
    } cases[] = {
        {os2.bytes(), "OS/2 bitmaps are not supported"},
        {sixteen.bytes(), "Bitmaps of 16 bits per pixel are not supported"},
        {packed(8, 3, "0505 0001").bytes(), "reach past the picture's 3 x 2 pixels"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(installer::bitmapErrorText(readBytes(c.bytes)).contains(QLatin1String(c.text)))
            << installer::bitmapErrorText(readBytes(c.bytes)).toStdString();
}

TEST(BitmapFile, FilesAreOpenedByName) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("1.bmp"));
    // The folder is new and the file not yet written, so opening has to fail.
    EXPECT_EQ(int(installer::ReadBitmapFile(path).error), int(BitmapError::CannotOpen));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(eightBit().bytes());
    // Closing writes out buffered data before the reader opens the same path.
    file.close();
    const BitmapRead read = installer::ReadBitmapFile(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.block.info.width, 4);
}

} // namespace

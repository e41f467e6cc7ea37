// SPDX-License-Identifier: GPL-3.0-or-later
// The digest of a stream, however it is cut into pieces and however long.
#include "installer/core/Sha256Stream.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

// Feeds a repeatable byte pattern to the stream in pieces and compares the result with the hex
// digest Qt computes over the same bytes at once.
QByteArray patterned(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    // i * 131 alone repeats every 256 bytes; i >> 12 shifts the values after each 4096.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 131 + (i >> 12));
    return bytes;
}

TEST(Sha256Stream, EveryLengthAndPieceSizeGivesTheDigestOfTheWhole) {
    for (const qsizetype size : {0, 1, 1023, 1024, 1025, 300007}) {
        const QByteArray bytes = patterned(size);
        const QByteArray expected = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        // The third piece size is the whole stream in one add(); an empty stream gets no add()
        // before finish().
        for (const qsizetype piece : {qsizetype(1024), qsizetype(777), std::max(size, qsizetype(1))}) {
            SCOPED_TRACE(::testing::Message() << size << " bytes in pieces of " << piece);
            installer::Sha256Stream stream;
            for (qsizetype at = 0; at < size; at += piece)
                stream.add(bytes.constData() + at, std::min(piece, size - at));
            EXPECT_EQ(stream.finish(), expected);
        }
    }
}

} // namespace

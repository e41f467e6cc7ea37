// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SzddBytes.h"

namespace testsupport {

// Builds a 14-byte header, which the literal writer extends with groups of one control byte and up
// to eight data bytes.
QByteArray szddHeader(char missing, qint32 length) {
    QByteArray bytes("SZDD\x88\xF0\x27\x33", 8);
    bytes += 'A';
    bytes += missing;
    // Lowest byte first, whatever the host's byte order.
    for (int i = 0; i < 4; ++i)
        bytes += char((quint32(length) >> (8 * i)) & 0xFF);
    return bytes;
}

QByteArray szddLiterals(const QByteArray& data, char missing, qint32 declaredLength) {
    // A negative length means the real size; any other value is written as given, even if it
    // disagrees with the data.
    QByteArray bytes = szddHeader(missing, declaredLength < 0 ? qint32(data.size()) : declaredLength);
    // Ten data bytes give groups of 8 and 2, each after its own 0xFF.
    for (qsizetype i = 0; i < data.size(); i += 8) {
        bytes += char(0xFF);
        bytes += data.mid(i, 8);
    }
    return bytes;
}

} // namespace testsupport

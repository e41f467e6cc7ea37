// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small FIT writer for the tests: definition and data messages of 32-bit (and 8-bit) fields
// in either byte order, compressed-timestamp messages, raw bytes, and the header and CRCs
// around them.

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <utility>

namespace testsupport {

class FitEncoder {
public:
    struct Field {
        int number;
        std::uint32_t value;
    };

    // Defines local type `local` as global message `global` with the given field numbers.
    void define(int local, int global, const QList<int>& fields, bool bigEndian = false);
    // As define, with byteFields (8-bit enums such as the sport) after the 32-bit ones.
    void defineWithBytes(int local, int global, const QList<int>& fields, const QList<int>& byteFields);
    // A data message of local type `local`; the values follow the definition's field order.
    void data(int local, const QList<std::uint32_t>& values);
    // A data message with a compressed-timestamp header (local types 0 to 3).
    void compressed(int local, int timeOffset, const QList<std::uint32_t>& values);
    void raw(const QByteArray& bytes) { m_data += bytes; }

    // The file: a 14-byte header (its own CRC set), the messages, the file CRC.
    QByteArray file() const;

private:
    void append(std::uint32_t value, int size, bool bigEndian);
    void appendValues(int local, const QList<std::uint32_t>& values);

    QByteArray m_data;
    struct Layout {
        QList<int> sizes;
        bool bigEndian = false;
    };
    QList<Layout> m_layouts{16, Layout{}}; // per local type
};

// FIT time of an ISO UTC time text.
std::uint32_t FitSeconds(const char* isoUtc);

} // namespace testsupport

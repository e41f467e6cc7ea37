// SPDX-License-Identifier: GPL-3.0-or-later
#include "FitEncoder.h"

#include "importer/FitReader.h"

#include <QDateTime>

namespace testsupport {

// Writes FIT messages into one growing buffer. A definition stores its field sizes and byte order
// under its local type, and later data messages look them up to encode their values, so define
// must come first. file() wraps the buffer in a header and checksums without changing it.
void FitEncoder::append(std::uint32_t value, int size, bool bigEndian) {
    for (int i = 0; i < size; ++i) {
        // For 0x1234 in two bytes, big-endian gives 12 34 and little-endian 34 12.
        const int shift = 8 * (bigEndian ? size - 1 - i : i);
        m_data.append(char((value >> shift) & 0xFF));
    }
}

void FitEncoder::define(int local, int global, const QList<int>& fields, bool bigEndian) {
    // Bit 0x40 marks a definition: local type 3 gives 0x43.
    m_data.append(char(0x40 | local));
    m_data.append(char(0));
    m_data.append(char(bigEndian ? 1 : 0));
    append(std::uint32_t(global), 2, bigEndian);
    m_data.append(char(fields.size()));
    for (const int number : fields) {
        m_data.append(char(number));
        m_data.append(char(4));
        m_data.append(char(0x86)); // uint32
    }
    m_layouts[local] = {QList<int>(fields.size(), 4), bigEndian};
}

void FitEncoder::defineWithBytes(int local, int global, const QList<int>& fields,
                                 const QList<int>& byteFields) {
    define(local, global, fields + byteFields);
    // Each field takes three bytes (number, size, type), so two byte fields are the last six
    // bytes, rewritten here from uint32.
    const qsizetype first = m_data.size() - 3 * byteFields.size();
    for (qsizetype i = 0; i < byteFields.size(); ++i) {
        m_data[first + 3 * i + 1] = char(1);
        m_data[first + 3 * i + 2] = char(0x00); // enum
        m_layouts[local].sizes[fields.size() + i] = 1;
    }
}

void FitEncoder::appendValues(int local, const QList<std::uint32_t>& values) {
    // Values beyond the defined fields are written as four bytes.
    for (qsizetype i = 0; i < values.size(); ++i)
        append(values[i], m_layouts[local].sizes.value(i, 4), m_layouts[local].bigEndian);
}

void FitEncoder::data(int local, const QList<std::uint32_t>& values) {
    m_data.append(char(local));
    appendValues(local, values);
}

void FitEncoder::compressed(int local, int timeOffset, const QList<std::uint32_t>& values) {
    // Local type 1 with offset 5 gives 0xA5; offsets wrap at 32.
    m_data.append(char(0x80 | (local << 5) | (timeOffset & 0x1F)));
    appendValues(local, values);
}

QByteArray FitEncoder::file() const {
    QByteArray header;
    header.append(char(14));
    header.append(char(0x20));    // protocol 2.0
    header.append("\x08\x08", 2); // profile version
    // Counts the messages only, without header or file CRC.
    const std::uint32_t size = std::uint32_t(m_data.size());
    for (int i = 0; i < 4; ++i)
        header.append(char((size >> (8 * i)) & 0xFF));
    header.append(".FIT");
    // Covers the 12 bytes written so far.
    const std::uint16_t headerCrc = importer::FitCrc(header);
    header.append(char(headerCrc & 0xFF));
    header.append(char(headerCrc >> 8));
    QByteArray whole = header + m_data;
    const std::uint16_t crc = importer::FitCrc(whole);
    whole.append(char(crc & 0xFF));
    whole.append(char(crc >> 8));
    return whole;
}

std::uint32_t FitSeconds(const char* isoUtc) {
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODate);
    // FIT time counts from 1989-12-31T00:00:00Z, so ten seconds later gives 10.
    return std::uint32_t(time.toSecsSinceEpoch() - 631065600);
}

} // namespace testsupport

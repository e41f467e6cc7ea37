// FIT files from arbitrary bytes. Half the inputs are taken as they are; the other half as
// the messages of a file whose header and CRCs are made right around them, so that the
// message parser is reached instead of the CRC check refusing nearly everything.

#include "importer_check.h"

#include "importer/FitReader.h"

#include <QByteArray>

#include <cstdint>

namespace {

QByteArray wrapped(const QByteArray& messages) {
    QByteArray header("\x0e\x20\x08\x08", 4);
    const auto size = std::uint32_t(messages.size());
    for (int i = 0; i < 4; ++i)
        header.append(char((size >> (8 * i)) & 0xFF));
    header.append(".FIT");
    const std::uint16_t headerCrc = importer::FitCrc(header);
    header.append(char(headerCrc & 0xFF));
    header.append(char(headerCrc >> 8));
    QByteArray file = header + messages;
    const std::uint16_t crc = importer::FitCrc(file);
    file.append(char(crc & 0xFF));
    file.append(char(crc >> 8));
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    const QByteArray file = (data[0] & 1) ? wrapped(rest) : rest;
    checkReading(importer::ReadFit(file));
    return 0;
}

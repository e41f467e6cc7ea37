// SPDX-License-Identifier: GPL-3.0-or-later
// FIT files from arbitrary bytes. Half the inputs are taken as they are; the other half as
// the messages of a file whose header and CRCs are made right around them, so that the
// message parser is reached instead of the CRC check refusing nearly everything.

#include "importer_check.h"

#include "FitEncoder.h"
#include "importer/FitReader.h"

#include <QByteArray>

#include <cstdint>

namespace {

QByteArray wrapped(const QByteArray& messages) {
    testsupport::FitEncoder encoder;
    encoder.raw(messages);
    return encoder.file();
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

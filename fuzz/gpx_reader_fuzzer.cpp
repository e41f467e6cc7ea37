// SPDX-License-Identifier: GPL-3.0-or-later
// GPX (and, from the same bytes, TCX) documents from arbitrary bytes: no crash, no hang, and
// a reading is either usable runs or a reason.

#include "importer_check.h"

#include "importer/GpxReader.h"
#include "importer/TcxReader.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkReading(importer::ReadGpx(bytes));
    checkReading(importer::ReadTcx(bytes));
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Host names from arbitrary bytes. Properties: the text read from any bytes turns back into the
// very same bytes; valid UTF-8 reads as its own text
// (a leading byte-order mark too); the printable form holds no kept byte.
#include "installer_fuzz_check.h"

#include "platform/HostBytes.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = platform::StringFromHostBytes(bytes);
    INSTALLER_CHECK(platform::HostBytes(text) == bytes);
    if (bytes.isValidUtf8())
        INSTALLER_CHECK(text.toUtf8() == bytes);
    // A low surrogate is left only as the second half of a pair.
    const QString printable = platform::PrintableHostString(text);
    for (qsizetype i = 0; i < printable.size(); ++i) {
        if (printable[i].isLowSurrogate())
            INSTALLER_CHECK(i > 0 && printable[i - 1].isHighSurrogate());
    }
    return 0;
}

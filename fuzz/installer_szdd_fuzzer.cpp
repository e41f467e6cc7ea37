// The SZDD expanding reader on arbitrary bytes. Properties: bytes without the signature pass
// through unchanged; a failure leaves no data; a successful expansion of a normal SZDD file
// gives exactly the length its header declares.
#include "installer_fuzz_check.h"

#include "platform/LzService.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const platform::LzExpansion expansion = platform::expandSzdd(input);
    if (!platform::hasSzddSignature(input)) {
        INSTALLER_CHECK(!expansion.compressed);
        INSTALLER_CHECK(expansion.error == platform::LzError::None);
        INSTALLER_CHECK(expansion.data == input);
        return 0;
    }
    INSTALLER_CHECK(expansion.compressed);
    if (expansion.error != platform::LzError::None) {
        INSTALLER_CHECK(expansion.data.isEmpty());
        return 0;
    }
    if (input.startsWith("SZDD") && input.size() >= 14) {
        const quint32 declared = quint32(quint8(input[10])) | quint32(quint8(input[11])) << 8 |
                                 quint32(quint8(input[12])) << 16 | quint32(quint8(input[13])) << 24;
        INSTALLER_CHECK(quint32(expansion.data.size()) == declared);
    }
    return 0;
}

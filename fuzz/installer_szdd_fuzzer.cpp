// SPDX-License-Identifier: GPL-3.0-or-later
// The SZDD expanding reader on arbitrary bytes, whole: the header checks and the block loop.
// Properties: bytes without the signature pass through unchanged; a failure leaves no data; a
// successful expansion of a normal SZDD file gives exactly the length its header declares; the
// same file read through a file that hands out a few bytes at a time, into a buffer of an odd
// size, gives the same bytes or the same error.
#include "installer_fuzz_check.h"

#include "platform/LzService.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A file whose reads return at most `step` bytes, as a pipe or a network file may.
class TricklingFile : public platform::OpenFile {
public:
    TricklingFile(const QByteArray& bytes, std::int64_t step) : m_bytes(bytes), m_step(step) {}
    std::int64_t read(char* buffer, std::int64_t size) override {
        const std::int64_t n = std::min({size, m_step, std::int64_t(m_bytes.size()) - m_pos});
        std::memcpy(buffer, m_bytes.constData() + m_pos, std::size_t(n));
        m_pos += n;
        return n;
    }
    std::int64_t write(const char*, std::int64_t) override { return -1; }
    bool seekToEnd() override { return false; }
    bool commit() override { return false; }
    std::optional<platform::DosStamp> stamp() override { return std::nullopt; }
    int error() const override { return 0; }

private:
    QByteArray m_bytes;
    std::int64_t m_step;
    std::int64_t m_pos = 0;
};

// A refusal the file is at fault for says what is wrong with it; the source never fails here.
void checkDamage(platform::LzError error, const platform::LzDamageReport& damage) {
    const bool fileAtFault = error == platform::LzError::Read || error == platform::LzError::UnknownAlgorithm;
    INSTALLER_CHECK(fileAtFault == (damage.kind != platform::LzDamage::None));
    INSTALLER_CHECK(platform::lzDamageText(damage).isEmpty() == (damage.kind == platform::LzDamage::None));
}

// The expansion read `block` bytes at a time from a trickling file.
platform::LzExpansion expandInSteps(const QByteArray& input, int block) {
    platform::LzExpansion result;
    platform::LzOpenResult opened =
        platform::attachLzReader(std::make_unique<TricklingFile>(input, 1 + input.size() % 13));
    if (!opened.reader) {
        result.error = opened.error;
        checkDamage(opened.error, opened.damage);
        return result;
    }
    result.compressed = opened.reader->isCompressed();
    std::vector<char> buffer(static_cast<std::size_t>(block));
    int n = 0;
    while ((n = opened.reader->read(buffer.data(), block)) > 0)
        result.data.append(buffer.data(), n);
    if (n < 0) {
        result.error = platform::LzError(n);
        result.data.clear();
    }
    checkDamage(result.error, opened.reader->damage());
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const platform::LzExpansion expansion = platform::expandSzdd(input);
    const platform::LzExpansion stepped = expandInSteps(input, 1 + int(size % 61));
    INSTALLER_CHECK(stepped.error == expansion.error);
    INSTALLER_CHECK(stepped.data == expansion.data);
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

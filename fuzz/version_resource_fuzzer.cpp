// SPDX-License-Identifier: GPL-3.0-or-later
// The version-resource reader on arbitrary bytes, as an executable image and as a version
// block of either form. Properties: no crash or out-of-bounds read (sanitizers); texts found
// are no longer than a version block can hold.
#include "installer_fuzz_check.h"

#include "platform/VersionResource.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

void checkBounded(const std::optional<platform::VersionResource>& info) {
    if (!info)
        return;
    INSTALLER_CHECK(info->companyName.value_or(QString()).size() < 64 * 1024);
    INSTALLER_CHECK(info->fileDescription.value_or(QString()).size() < 64 * 1024);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    checkBounded(platform::parseVersionResource(input));
    checkBounded(platform::parseVersionBlock(input, true));
    checkBounded(platform::parseVersionBlock(input, false));
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/copy/PictureSchedule.h"

namespace installer {

namespace {
constexpr std::uint32_t BlockSize = 1024;
}

std::optional<int> scheduledPicture(std::uint32_t bytesCopied, std::uint32_t byteTotal, int count) {
    if (count <= 0)
        return std::nullopt;
    // Unsigned: a total above 2 GB would make a signed share negative.
    const std::uint32_t share = byteTotal / std::uint32_t(count);
    if (share == 0)
        return bytesCopied == 0 ? std::optional<int>(1) : std::nullopt;
    if (bytesCopied % share >= BlockSize)
        return std::nullopt;
    const std::uint32_t picture = bytesCopied / share + 1;
    if (picture > std::uint32_t(count))
        return std::nullopt;
    return int(picture);
}

} // namespace installer

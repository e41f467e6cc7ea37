// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/ProgressBarState.h"

#include <algorithm>

namespace installer {

// The products are taken in 64 bits: in 32 bits done × 100 wraps past 42,949,672 bytes and the
// bar would jump backwards on a large installation.

int ProgressBarState::percentOf(std::uint32_t done, std::uint32_t total) {
    if (total == 0)
        return 0;
    return int(std::uint64_t(std::min(done, total)) * 100 / total);
}

int ProgressBarState::splitPoint(std::uint32_t done, std::uint32_t total, int barRight) {
    if (total == 0 || barRight <= 0)
        return 0;
    return int(std::uint64_t(std::min(done, total)) * std::uint64_t(barRight) / total);
}

std::optional<int> ProgressBarState::percentToDraw(std::uint32_t done, std::uint32_t total, bool force) {
    if (done == 0 || total == 0)
        return std::nullopt;
    const int percent = percentOf(done, total);
    if (percent == m_lastDrawn && !force)
        return std::nullopt;
    m_lastDrawn = percent;
    return percent;
}

QString ProgressBarState::percentText(int percent) {
    return QStringLiteral("%1%").arg(percent, 3);
}

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The counters the copy process and the progress display share: totals are set by the
// disk-space computation at Install, the running figures by the copy itself.

#include <QStringList>

#include <cstdint>

namespace installer {

struct CopyCounters {
    std::uint32_t fileTotal = 0;
    std::uint32_t byteTotal = 0;
    std::uint32_t fileNumber = 0;
    std::uint32_t bytesCopied = 0;
    // Selected files the copy did not put in place (in use, or their source skipped), as DOS
    // paths: an installation with any is not complete.
    QStringList leftOut;
};

} // namespace installer

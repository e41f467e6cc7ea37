// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the status dialog's value lines show of the file being copied. The copy hands over its
// parts; the texts are made from them when the lines are drawn, so a run without windows makes
// none of them for the thousands of files nobody watches.

#include "installer/core/InstallerUi.h"

#include <QString>

#include <cstdint>

namespace installer {

struct CopyStatus {
    QString source;      // DOS paths
    QString destination;
    std::uint32_t fileNumber = 0;
    std::uint32_t fileTotal = 0;
    QString description;

    // The lines it fills, in the order they are set.
    static constexpr StatusLine Lines[] = {StatusLine::Value1, StatusLine::Value2, StatusLine::Value4,
                                           StatusLine::Value3};
    // Value1 the source and Value2 the destination, shortened and in lower case; Value4
    // "number / total"; Value3 the description. Empty for any other line.
    QString text(StatusLine line) const;
};

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/copy/SystemErrorText.h"

#include "installer/core/StringTable.h"

namespace installer {

// Closes the gaps between the code ranges, so the texts run on: 36 gives 736, 50 gives 737, 72
// gives 759 and 80 gives 760. Codes in a gap, such as 14, get 769.
QString systemErrorText(int dosCode) {
    if ((dosCode >= 1 && dosCode <= 13) || (dosCode >= 15 && dosCode <= 36))
        return tableText(700 + dosCode);
    if (dosCode >= 50 && dosCode <= 72)
        return tableText(687 + dosCode);
    if (dosCode >= 80 && dosCode <= 88)
        return tableText(680 + dosCode);
    return tableText(769);
}

QString aboutSourceFile(const QString& text, const QString& source) {
    return text + QStringLiteral("\n\n\r") + source;
}

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/LzErrorText.h"

#include "installer/core/StringTable.h"

namespace installer {

// Turns LZ failures into text for the user: one function maps the error code to a string-table
// entry, the other adds the damage report's own words to it when there are any. Codes without a
// case of their own share 806.
QString lzErrorText(platform::LzError error) {
    switch (error) {
    case platform::LzError::BadInHandle:
        return tableText(801);
    case platform::LzError::Read:
        return tableText(803);
    case platform::LzError::GlobalAlloc:
        return tableText(805);
    case platform::LzError::GlobalLock:
        return tableText(807);
    case platform::LzError::BadValue:
        return tableText(808);
    case platform::LzError::UnknownAlgorithm:
        return tableText(809);
    default:
        return tableText(806);
    }
}

QString lzFailureText(platform::LzError error, const platform::LzDamageReport& damage) {
    QString damageText = platform::lzDamageText(damage);
    if (damageText.isEmpty())
        return lzErrorText(error);
    // Index 0 exists because the empty text returned above.
    damageText[0] = damageText[0].toUpper();
    // The first "\n" ends the line and "\n\r" leaves a blank one before the damage sentence.
    return lzErrorText(error) + QStringLiteral("\n\n\r") + damageText + QLatin1Char('.');
}

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/copy/SystemErrorText.h"

#include "installer/core/StringTable.h"

namespace installer {

QString systemErrorText(int dosCode) {
    if ((dosCode >= 1 && dosCode <= 13) || (dosCode >= 15 && dosCode <= 36))
        return tableText(700 + dosCode);
    if (dosCode >= 50 && dosCode <= 72)
        return tableText(687 + dosCode);
    if (dosCode >= 80 && dosCode <= 88)
        return tableText(680 + dosCode);
    return tableText(769);
}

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

QString aboutSourceFile(const QString& text, const QString& source) {
    return text + QStringLiteral("\n\n\r") + source;
}

} // namespace installer

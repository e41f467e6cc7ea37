#include "installer/copy/SystemErrorText.h"

#include "installer/core/StringTable.h"

namespace installer {

QString systemErrorText(int dosCode) {
    if ((dosCode >= 1 && dosCode <= 13) || (dosCode >= 15 && dosCode <= 36))
        return text(700 + dosCode);
    if (dosCode >= 50 && dosCode <= 72)
        return text(687 + dosCode);
    if (dosCode >= 80 && dosCode <= 88)
        return text(680 + dosCode);
    return text(769);
}

QString lzErrorText(platform::LzError error) {
    switch (error) {
    case platform::LzError::BadInHandle:
        return text(801);
    case platform::LzError::Read:
        return text(803);
    case platform::LzError::GlobalAlloc:
        return text(805);
    case platform::LzError::GlobalLock:
        return text(807);
    case platform::LzError::BadValue:
        return text(808);
    case platform::LzError::UnknownAlgorithm:
        return text(809);
    default:
        return text(806);
    }
}

} // namespace installer

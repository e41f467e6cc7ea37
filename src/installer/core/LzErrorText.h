// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The LZ library's texts by its negative codes, and the same with what the reader found wrong
// with the file, for the messages about a source file that could not be expanded.

#include "platform/LzService.h"

#include <QString>

namespace installer {

// -1 801, -3 803, -5 805, -6 807, -7 808, -8 809, any other 806.
QString lzErrorText(platform::LzError error);
// The code's text, then the damage in a sentence of its own when the reader saw any
// ("Corrupt compressed source file format." and "Its compressed header is cut short: ...").
QString lzFailureText(platform::LzError error, const platform::LzDamageReport& damage);

} // namespace installer

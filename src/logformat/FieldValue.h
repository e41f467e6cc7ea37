// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a field of a log line stands for, as searches, their statistics and the analyses read it.

#include <string_view>

namespace logformat {

// The field's value text read as a number or a time; 0 when it holds neither. isTime tells which.
double ReadFieldValue(std::string_view field, bool& isTime);

} // namespace logformat

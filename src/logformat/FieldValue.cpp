// SPDX-License-Identifier: GPL-3.0-or-later
#include "logformat/FieldValue.h"

#include "pace/TimeText.h"

#include <optional>
#include <string>

namespace logformat {

// Parses a copy of the field; isTime is set in either case, and is true when the parser's flag is
// exactly 1.
double ReadFieldValue(std::string_view field, bool& isTime) {
    std::string text(field);
    int timeFlag = 0;
    const std::optional<double> value = pace::ParseValueText(text, timeFlag);
    isTime = timeFlag == 1;
    return value.value_or(0.0);
}

} // namespace logformat

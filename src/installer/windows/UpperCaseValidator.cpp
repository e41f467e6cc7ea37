// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/UpperCaseValidator.h"

#include <algorithm>

namespace installer {

QValidator::State UpperCaseValidator::validate(QString& input, int& position) const {
    // Upper-casing may change the length (ß becomes SS); keep the cursor inside the text.
    input = input.toUpper();
    position = std::min<int>(position, int(input.size()));
    return Acceptable;
}

} // namespace installer

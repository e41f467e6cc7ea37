// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key sequences written as the keys' captions separated by blanks ("1 : 3 0 X 3 =", "1 0 Km->M"),
// shared by the calculator's logic and window tests.

#include "calculators/TimeCalculator.h"

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace calculatortest {

inline calculators::CalculatorKey keyForToken(const std::string& token) {
    using calculators::CalculatorKey;
    if (token == "X")
        return CalculatorKey::Times;
    if (token == "HMS")
        return CalculatorKey::Hms;
    if (token == "M->Km")
        return CalculatorKey::MilesToKm;
    if (token == "Km->M")
        return CalculatorKey::KmToMiles;
    if (token == "C")
        return CalculatorKey::Cancel;
    if (token == "CE")
        return CalculatorKey::CancelEntry;
    if (token.size() == 1)
        if (const auto key = calculators::keyForTypedCharacter(token[0]))
            return *key;
    throw std::invalid_argument("unknown key token " + token);
}

inline std::vector<calculators::CalculatorKey> parseKeys(const std::string& sequence) {
    std::vector<calculators::CalculatorKey> keys;
    std::istringstream in(sequence);
    for (std::string token; in >> token;)
        keys.push_back(keyForToken(token));
    return keys;
}

} // namespace calculatortest

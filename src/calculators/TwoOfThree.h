// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Two of Three" solve rule: time = distance x pace. Given the texts of the three boxes, it
// finds the one to fill and its text. The distance has no unit: the pace is the time per one unit
// of whatever the distance is measured in.

#include <string>

namespace calculators {

inline constexpr const char* TwoOfThreeTitle = "Two of Three";
inline constexpr const char* InsufficientEntriesText =
    "INSUFFICIENT ENTRIES: You must fill in two of the boxes";

enum class TwoOfThreeBox { Distance, Time, Pace };

struct TwoOfThreeAnswer {
    enum class Outcome {
        Solved,              // `box` gets `text`; `message`, when set, tells why a typed value went
        InsufficientEntries, // fewer than two boxes filled: the insufficient-entries message
        UnusableEntry,       // two or more filled, but too few above zero: `message` names the box
        ArithmeticFailure,   // a time beyond the 16-bit parts, or a result out of range: no change
    };
    Outcome outcome = Outcome::Solved;
    TwoOfThreeBox box = TwoOfThreeBox::Pace;
    std::string text;
    std::string message;
};

// The distance is read as a number, the time and the pace as time texts. A value not above zero
// (negative, zero, or a text without a number) counts as an empty box, both when counting the two
// values and when choosing the box to fill; when such a value was typed, the answer says so
// rather than replacing it or refusing it in silence. With all three usable, the pace is
// recomputed from the distance and the time.
TwoOfThreeAnswer SolveTwoOfThree(const std::string& distance, const std::string& time,
                                 const std::string& pace);

} // namespace calculators

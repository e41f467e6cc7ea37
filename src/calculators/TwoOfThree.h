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
        Solved,              // `box` gets `text`
        InsufficientEntries, // fewer than two values above zero: the message is shown
        ArithmeticFailure,   // a time beyond the 16-bit parts, or a result out of range: no change
    };
    Outcome outcome = Outcome::Solved;
    TwoOfThreeBox box = TwoOfThreeBox::Pace;
    std::string text;
};

// The distance is read as a number, the time and the pace as time texts. A box whose value is not
// above zero counts as empty, both when counting the two values and when choosing the box to
// fill, so a negative entry is replaced rather than turned into a negative result. With all
// three filled, the pace is recomputed from the distance and the time.
TwoOfThreeAnswer SolveTwoOfThree(const std::string& distance, const std::string& time,
                                 const std::string& pace);

} // namespace calculators

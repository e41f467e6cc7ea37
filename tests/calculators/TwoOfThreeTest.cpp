// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculators/TwoOfThree.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using calculators::SolveTwoOfThree;
using calculators::TwoOfThreeBox;
using Outcome = calculators::TwoOfThreeAnswer::Outcome;

struct Row {
    const char* distance;
    const char* time;
    const char* pace;
    Outcome outcome;
    TwoOfThreeBox box;
    const char* text;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "distance \"" << row.distance << "\" time \"" << row.time << "\" pace \"" << row.pace
               << "\" expected \"" << row.text << "\"";
}

TEST(SolveTwoOfThree, FillsTheMissingBox) {
    const Row rows[] = {
        {"10", "26:58.38", "", Outcome::Solved, TwoOfThreeBox::Pace, "2:41.8"},
        // The distance is the number text of the quotient, not rounded.
        {"", "26:58.38", "2:41.8", Outcome::Solved, TwoOfThreeBox::Distance, " 10.002348578492"},
        {"10", "", "4:00", Outcome::Solved, TwoOfThreeBox::Time, "40:00"},
        {"10", "4:10", "", Outcome::Solved, TwoOfThreeBox::Pace, "25.00 Sec"},
        {"21.1", "", "5:00", Outcome::Solved, TwoOfThreeBox::Time, "1:45:30"},
        {"", "1:00:00", "0:30", Outcome::Solved, TwoOfThreeBox::Distance, " 120"},
        {"", "1:00", "2:00", Outcome::Solved, TwoOfThreeBox::Distance, " .5"},
        // With all three filled, the typed pace is replaced by the one of distance and time.
        {"10", "26:58.38", "9:99", Outcome::Solved, TwoOfThreeBox::Pace, "2:41.8"},
        // The distance is the leading number of its text; a text without one is empty.
        {"5 km", "25:00", "", Outcome::Solved, TwoOfThreeBox::Pace, "5:00"},
        {"abc", "1:00", "0:30", Outcome::Solved, TwoOfThreeBox::Distance, " 2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row));
        const auto answer = SolveTwoOfThree(row.distance, row.time, row.pace);
        ASSERT_EQ(answer.outcome, row.outcome);
        EXPECT_EQ(answer.box, row.box);
        EXPECT_EQ(answer.text, row.text);
    }
}

TEST(SolveTwoOfThree, RefusesFewerThanTwoValues) {
    const Row rows[] = {
        {"10", "", "", Outcome::InsufficientEntries, {}, ""},
        {"", "", "", Outcome::InsufficientEntries, {}, ""},
        {"", "26:58.38", "", Outcome::InsufficientEntries, {}, ""},
        {"-10", "", "", Outcome::InsufficientEntries, {}, ""},
        {"", "0:00", "", Outcome::InsufficientEntries, {}, ""},
        // A time beyond the 16-bit parts, or a result beyond the double range, changes nothing.
        {"10", "600:00", "", Outcome::ArithmeticFailure, {}, ""},
        {"10", "", "1:99999:00", Outcome::ArithmeticFailure, {}, ""},
        {"1e308", "", "1e10", Outcome::ArithmeticFailure, {}, ""},
        {"", "1e300", "1e-300", Outcome::ArithmeticFailure, {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row));
        EXPECT_EQ(SolveTwoOfThree(row.distance, row.time, row.pace).outcome, row.outcome);
    }
}

// A value not above zero counts as an empty box: it is calculated like one when the other two
// are usable, and refused when it leaves too few values; either way the answer names it.
TEST(SolveTwoOfThree, SaysSoWhenATypedValueIsNotAboveZero) {
    struct Case {
        const char* distance;
        const char* time;
        const char* pace;
        Outcome outcome;
        TwoOfThreeBox box; // the box filled, or the box refused
        const char* text;
        const char* named; // the box and the value the message names; nullptr for no message
    };
    const Case cases[] = {
        {"-10", "26:58.38", "2:41.8", Outcome::Solved, TwoOfThreeBox::Distance, " 10.002348578492",
         "distance \"-10\""},
        {"10", "-50:00", "5:00", Outcome::Solved, TwoOfThreeBox::Time, "50:00", "time \"-50:00\""},
        {"10", "50:00", "0:00", Outcome::Solved, TwoOfThreeBox::Pace, "5:00", "pace \"0:00\""},
        {"abc", "1:00", "0:30", Outcome::Solved, TwoOfThreeBox::Distance, " 2", "distance \"abc\""},
        {"-10", "26:58.38", "", Outcome::UnusableEntry, TwoOfThreeBox::Distance, "", "distance \"-10\""},
        {"", "0:00", "4:00", Outcome::UnusableEntry, TwoOfThreeBox::Time, "", "time \"0:00\""},
        {"0", "1:00", "0:00", Outcome::UnusableEntry, TwoOfThreeBox::Distance, "", "distance \"0\""},
        // Blank boxes are simply empty: no message about them.
        {" ", "26:58.38", "2:41.8", Outcome::Solved, TwoOfThreeBox::Distance, " 10.002348578492", nullptr},
        {"10", "26:58.38", "9:99", Outcome::Solved, TwoOfThreeBox::Pace, "2:41.8", nullptr},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.distance) + " | " + row.time + " | " + row.pace);
        const auto answer = SolveTwoOfThree(row.distance, row.time, row.pace);
        ASSERT_EQ(answer.outcome, row.outcome);
        EXPECT_EQ(answer.box, row.box);
        EXPECT_EQ(answer.text, row.text);
        std::string message;
        if (row.named)
            message = std::string("The ") + row.named +
                      " is not a value greater than zero, so it counts as an empty box" +
                      (row.outcome == Outcome::Solved
                           ? " and has been calculated from the other two."
                           : ": fill in two of the boxes with values greater than zero.");
        EXPECT_EQ(answer.message, message);
    }
}

} // namespace

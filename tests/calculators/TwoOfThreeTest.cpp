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
        // A negative entry counts as empty and is replaced, never turned into a negative result.
        {"-5", "50:00", "5:00", Outcome::Solved, TwoOfThreeBox::Distance, " 10"},
        {"10", "-50:00", "5:00", Outcome::Solved, TwoOfThreeBox::Time, "50:00"},
        {"10", "50:00", "-5:00", Outcome::Solved, TwoOfThreeBox::Pace, "5:00"},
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
        {"0", "1:00", "0:00", Outcome::InsufficientEntries, {}, ""},
        {"-10", "-1:00", "4:00", Outcome::InsufficientEntries, {}, ""},
        {"abc", "xyz", "4:00", Outcome::InsufficientEntries, {}, ""},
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

} // namespace

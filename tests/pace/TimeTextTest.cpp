// SPDX-License-Identifier: GPL-3.0-or-later
#include "pace/TimeText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

using pace::FormatClockTime;
using pace::FormatDistance;
using pace::FormatNumber;
using pace::FormatPicture;
using pace::FormatTime;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One table row: an input value and the exact text expected for it, leading blanks included.
struct ValueToText {
    double value;
    const char* expected;
};

// Lets PrintToString name the failing row in the trace instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const ValueToText& row) {
    return out << "value " << row.value << " expected \"" << row.expected << "\"";
}

// Runs a table through any formatter that takes a double, so the formatting tests share one loop
// and one failure message.
template <typename Format> void expectTexts(const std::vector<ValueToText>& rows, Format format) {
    for (const ValueToText& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row));
        char exact[40];
        // 17 significant digits identify a double, which shows on which side of a decimal half it
        // lies: 2.675 prints as 2.6749999999999998.
        std::snprintf(exact, sizeof exact, "%.17g", row.value);
        EXPECT_EQ(format(row.value), row.expected) << "exact value " << exact;
    }
}

// Leading blanks and tabs are skipped and reading stops at the first character that no longer
// fits. An exponent without digits is dropped (1e+ gives 1), a text without a number gives 0, and
// a zero stays 0 however large its exponent.
TEST(ReadNumber, TakesTheLeadingNumber) {
    struct Row {
        const char* text;
        double expected;
    };
    const Row rows[] = {
        {"5%", 5},      {"abc", 0},    {"12:30", 12},
        {"  42", 42},   {"\t7", 7},    {"-3.5x", -3.5},
        {"+2", 2},      {".5", 0.5},   {"5.", 5},
        {"1.2.3", 1.2}, {"1e3", 1000}, {"2.5E-2km", 0.025},
        {"1e", 1},      {"1e+", 1},    {"3e-x", 3},
        {"-", 0},       {".", 0},      {"-.", 0},
        {"", 0},        {"x5", 0},     {"- 5", 0},
        {"1 000", 1},   {"007", 7},    {"1618.38", 1618.38},
        {"0.05", 0.05}, {"1e-400", 0}, {"00000.000e99999", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(pace::ReadNumber(row.text), row.expected);
    }
}

// Range is judged on the whole number, not on its parts: 0.001e312 is 1e309 and becomes infinite,
// while 1000e-326 is 1e-323, which a double can still hold as a subnormal.
TEST(ReadNumber, NumbersBeyondTheDoubleRangeKeepTheirSign) {
    EXPECT_EQ(pace::ReadNumber("1e400"), Inf);
    EXPECT_EQ(pace::ReadNumber("-1e400"), -Inf);
    EXPECT_EQ(pace::ReadNumber("0.001e312"), Inf);
    EXPECT_EQ(pace::ReadNumber("1000e-326"), 1e-323);
    EXPECT_EQ(pace::ReadNumber(std::string(400, '9')), Inf);
    // Minus zero compares equal to zero, so the sign has to be tested on its own.
    EXPECT_TRUE(std::signbit(pace::ReadNumber("-1e-400")));
}

// Characters are removed from both ends until a digit, point or colon is met, and what lies
// between is kept, blanks included. A minus sign is not among those characters, so -5 becomes 5.
TEST(CleanTimeText, TrimsToTheTimeCharacters) {
    struct Row {
        const char* text;
        const char* expected;
    };
    const Row rows[] = {
        {" (26:58.38 /km) ", "26:58.38"},
        {"5:", "5:"},
        {"26:58s", "26:58"},
        {"", ""},
        {"abc", ""},
        {"   ", ""},
        {" 1 : 2 ", "1 : 2"},
        {"/.5/", ".5"},
        {"-5", "5"},
        {":", ":"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(pace::CleanTimeText(row.text), row.expected);
    }
}

// An empty expected value means that the parser must refuse the text; zero is an ordinary result.
struct TimeRow {
    const char* text;
    std::optional<double> expected;
};

std::ostream& operator<<(std::ostream& out, const TimeRow& row) {
    out << "text \"" << row.text << "\" expected ";
    return row.expected ? out << *row.expected : out << "overflow";
}

// With one colon the parts are minutes and seconds, with two they are hours, minutes and seconds.
// Minutes are rounded to a whole number before use, so 1.6:00 is 2 minutes. A missing part counts
// as 0, and so does a text without digits: that is a value here, not a failure. A minus sign
// belongs to its own part, so -1:30 is -60 + 30 = -30.
TEST(ParseTimeText, ReadsSecondsMinutesAndHours) {
    const TimeRow rows[] = {
        {"26:58.38", 1618.38},
        {"1:02:03.5", 3723.5},
        {"90", 90},
        {":30", 30},
        {"2:", 120},
        {"abc", 0},
        {"1:2", 62},
        {"1.6:00", 120},
        {"0.5:00", 60}, // halves round away from zero
        {"-0.5:00", -60},
        {"1:2:3:4", 3723}, // text after a third colon is ignored
        {"1:30s", 90},
        {" 5 : 30", 330},
        {"1::", 60}, // one character after the colon: no second colon is looked for
        {"1::5", 3605},
        {"::", 0},
        {"1:00:", 3600},
        {"-1:30", -30},
        {"", 0},
    };
    for (const TimeRow& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row));
        const auto seconds = pace::ParseTimeText(row.text);
        // Must stop the test on failure, because the next line dereferences the value.
        ASSERT_TRUE(seconds.has_value());
        EXPECT_DOUBLE_EQ(*seconds, *row.expected);
    }
}

// In the m:ss form the minutes turned into seconds must fit 16 bits: 546 * 60 = 32760 does, 547 *
// 60 = 32820 does not. Rounding comes first, so 546.5 already fails. In the h:m:s form hours and
// minutes are checked as they stand, from -32768 to 32767, and the total may be far larger.
TEST(ParseTimeText, SixteenBitHoursAndMinutesOverflow) {
    const TimeRow rows[] = {
        {"546:00", 32760},
        {"546.4:00", 32760},
        {"546.5:00", std::nullopt},
        {"547:00", std::nullopt},
        {"-546:00", -32760},
        {"-547:00", std::nullopt},
        {"32767:00:00", 32767.0 * 3600},
        {"32768:00:00", std::nullopt},
        {"-32768:00:00", -32768.0 * 3600},
        {"-32769:00:00", std::nullopt},
        {"0:32767:00", 32767.0 * 60}, // in the h:m:s form only the minutes themselves must fit
        {"0:32768:00", std::nullopt},
        {"1e9:00", std::nullopt},
        {"1e400:00:00", std::nullopt},
        {"1e400", std::nullopt}, // beyond the double range
        {"1:1e400", std::nullopt},
        {"0:0:-1e400", std::nullopt},
    };
    for (const TimeRow& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row));
        const auto seconds = pace::ParseTimeText(row.text);
        // Checks the refusal itself first; the values are compared only where both sides have one.
        ASSERT_EQ(seconds.has_value(), row.expected.has_value());
        if (seconds) {
            EXPECT_DOUBLE_EQ(*seconds, *row.expected);
        }
    }
}

// A refusal of an unreadable time says which part is too large, naming the text as typed.
TEST(ParseTimeText, TheReasonATimeCannotBeRead) {
    // Each reason matches one limit of the parser. 600:00 fails because 600 * 60 = 36000 does not
    // fit 16 bits, while 40000 hours are too many even before any multiplication. A readable text
    // gives an empty reason.
    const std::pair<const char*, const char*> rows[] = {
        {"26:58.38", ""},
        {"-1:00", ""}, // readable: refusing a time not above zero is the caller's business
        {"600:00", "\"600:00\" cannot be read: in the m:ss form the minutes must be below 547; type a longer "
                   "time as h:mm:ss."},
        {"40000:00:00",
         "\"40000:00:00\" cannot be read: the hours and the minutes must each be below 32768."},
        {"0:32768:00", "\"0:32768:00\" cannot be read: the hours and the minutes must each be below 32768."},
        {"1e400", "\"1e400\" cannot be read: it is too large a number."},
        {"1:1e400", "\"1:1e400\" cannot be read: it is too large a number."},
    };
    for (const auto& [text, reason] : rows)
        EXPECT_EQ(pace::UnreadableTimeReason(text), reason) << text;
}

// The text is cleaned in place and a colon in it makes it a time. Both outputs are set even when
// no value can be read, as x547:00 shows. Since cleaning removes an outer minus sign, -2.5 is read
// as 2.5, unlike in ParseTimeText.
TEST(ParseValueText, CleansTheTextAndTellsTimesFromNumbers) {
    struct Row {
        const char* text;
        const char* cleaned;
        int isTime;
        std::optional<double> expected;
    };
    const Row rows[] = {
        {" (26:58.38 /km) ", "26:58.38", 1, 1618.38},
        {"10.0 km", "10.0", 0, 10},
        {"abc", "", 0, 0},
        {"5:", "5:", 1, 300},
        {"x547:00", "547:00", 1, std::nullopt},
        {"1e400", "1e400", 0, std::nullopt}, // only outer characters are cleaned away
        {"-2.5", "2.5", 0, 2.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::string text = row.text;
        // Neither 0 nor 1, so a call that leaves the flag unset is noticed.
        int isTime = -1;
        const auto value = pace::ParseValueText(text, isTime);
        EXPECT_EQ(text, row.cleaned);
        EXPECT_EQ(isTime, row.isTime);
        ASSERT_EQ(value.has_value(), row.expected.has_value());
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *row.expected);
        }
    }
}

// Below 30 s a time has two decimals, below 59.5 s one, then minutes with tenths up to 250 s,
// whole seconds from there, and hours once the rounded time reaches 3600 s. Rounding comes before
// the split into minutes and seconds, so 59.96 gives 1:00.0 and never 0:60.0, and 3599.5 moves up
// to 1:00:00.
TEST(FormatTime, BandsAndTheirLimits) {
    expectTexts(
        {
            {0, "0.00 Sec"},       {5, "5.00 Sec"},
            {25.46, "25.46 Sec"},  {29.994, "29.99 Sec"},
            {29.996, "30.00 Sec"}, // the lowest band shows no minutes, so nothing carries
            {30, "30.0 Sec"},      {45.7, "45.7 Sec"},
            {59.4, "59.4 Sec"},    {59.45, "59.5 Sec"},
            {59.5, "0:59.5"},      {59.6, "0:59.6"},
            {59.96, "1:00.0"},     {125.2, "2:05.2"},
            {119.97, "2:00.0"},    {249.9, "4:09.9"},
            {249.97, "4:10.0"},    {250, "4:10"},
            {299.6, "5:00"},       {300, "5:00"},
            {599.4, "9:59"},       {599.6, "10:00"},
            {1618.38, "26:58"},    {3599.4, "59:59"},
            {3599.5, "1:00:00"},   {3599.6, "1:00:00"},
            {3725, "1:02:05"},     {35999.4, "9:59:59"},
            {35999.5, "10:00:00"}, {36000, "10:00:00"},
            {39999.6, "11:06:40"}, {3600.0 * 123, "123:00:00"},
            {1e-300, "0.00 Sec"},
        },
        FormatTime);
}

// The bands go by size without the sign, so -90 is shown like 90 with a minus in front. A value
// that rounds to zero loses its sign, and infinities and NaN give an empty text.
TEST(FormatTime, NegativeAndNonFiniteTimes) {
    expectTexts({{-5, "-5.00 Sec"}, {-90, "-1:30.0"}, {-0.0, "0.00 Sec"}, {-0.001, "0.00 Sec"}}, FormatTime);
    expectTexts({{Inf, ""}, {-Inf, ""}, {NaN, ""}}, FormatTime);
}

TEST(FormatTime, HugeTimesStaySane) {
    // A time beyond the 16-bit hours just shows more hour digits, and minutes and seconds stay
    // within their range.
    const std::string text = FormatTime(1e308);
    // 1e308 / 3600 is about 2.8e304, so the hours alone take 305 digits. The check also guarantees
    // that the last six characters can be cut off below.
    ASSERT_GT(text.size(), 300u);
    EXPECT_EQ(text.find_first_not_of("0123456789:"), std::string::npos) << text;
    const std::string tail = text.substr(text.size() - 6);
    EXPECT_EQ(tail[0], ':');
    // Comparing as text works because both sides are two digits long.
    EXPECT_LE(tail.substr(1, 2), "59");
    EXPECT_EQ(tail[3], ':');
    EXPECT_LE(tail.substr(4, 2), "59");
    EXPECT_EQ(FormatTime(DBL_MAX).substr(0, 3), "499") << "DBL_MAX / 3600 is 4.99e304";
}

// Differs from FormatTime below a minute, where 0: takes the place of the word Sec. The decimals
// still follow the bands: two below 30 s, then one. 29.996 keeps two and becomes 0:30.00.
TEST(FormatClockTime, ShowsShortTimesWithMinutes) {
    expectTexts(
        {
            {25.46, "0:25.46"},
            {0.5, "0:00.50"},
            {29.996, "0:30.00"},
            {45.7, "0:45.7"},
            {59.4, "0:59.4"},
            {59.6, "0:59.6"},
            {90, "1:30.0"},
            {3599.6, "1:00:00"},
            {36000, "10:00:00"},
            {-25.46, "-0:25.46"},
            {NaN, ""},
        },
        FormatClockTime);
}

TEST(FormatNumber, PicturesByMagnitude) {
    expectTexts(
        {
            {150.6, "151"},     {100, "100"},
            {1234.5, "1235"},   {57.24, "  57.2"},
            {50, "  50.0"},     {49.96, "  50.0"},
            {30, "  30.0"},     {99.99, "  100.0"}, // the picture's two integer places grow to three
            {29.999, " 30.00"}, {12.344, " 12.34"},
            {10, " 10.00"},     {22.2445, " 22.24"},
            {5.5, "  5.50"},    {1, "  1.00"},
            {9.999, "  10.00"}, {0.75, " 0.750"},
            {0.5, " 0.500"},    {0.4999, "0.4999"},
            {0.25, "0.2500"},   {0, "0.0000"},
            {-3, "-3.0000"},    {-0.00001, "0.0000"}, // rounds to zero: no minus sign
            {2.675, "  2.68"},                        // decimal half, although the double lies just below
            {1.005, "  1.01"},  {0.00005, "0.0001"},
            {Inf, ""},          {-Inf, ""},
            {NaN, ""},
        },
        FormatNumber);
    // 1e308 is a 1 followed by 308 zeros, and none of these digits may be cut off.
    EXPECT_EQ(FormatNumber(1e308).size(), 309u);
}

// Kilometres are multiplied by 1000 and miles by 1760, and the product is then formatted like any
// other number: 0.05 km becomes 50 and shows as 50.0 m, 0.79 miles become 1390.4 and show as 1390
// yds. A value that is not finite gives no unit either.
TEST(FormatDistance, SwitchesToSubUnitsBelowPointEight) {
    struct Row {
        double value;
        bool isKm;
        const char* expected;
    };
    const Row rows[] = {
        {10, true, " 10.00 km"},      {0.5, true, "500 m"},      {0.05, true, "  50.0 m"},
        {3.1, false, "  3.10 mi"},    {0.25, false, "440 yds"},  {0.8, true, " 0.800 km"},
        {0.79, true, "790 m"},        {0.8, false, " 0.800 mi"}, {0.79, false, "1390 yds"},
        {22.2445, true, " 22.24 km"}, {NaN, true, ""},           {Inf, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.value << (row.isKm ? " km" : " mi"));
        EXPECT_EQ(FormatDistance(row.value, row.isKm), row.expected);
    }
}

// A 0 always prints a digit, a # only where one is needed, and other characters are copied. Digits
// beyond the first slot are put in front of it, so no part of a number is lost. They are spread
// over the slots from the right without any conversion: 125 in 0:00.00 gives 1:25.00, not 2:05.00.
// The minus sign goes directly before the first digit, after leading blanks.
TEST(FormatPicture, DigitSlotsAndLiterals) {
    struct Row {
        double value;
        const char* picture;
        const char* expected;
    };
    const Row rows[] = {
        {2, "#0:", "2:"},
        {12, "#0:", "12:"},
        {0, "#0:", "0:"},
        {5.2, "00.0", "05.2"},
        {5, "00", "05"},
        {1, "0:", "1:"},
        {123, "00:", "123:"},
        {0, "#", ""},
        {5, "#", "5"},
        {0.5, "#.00", ".50"},
        {-0.5, "#.00", "-.50"},
        {-5, "#0:", "-5:"},
        {-3, "  0.00", "  -3.00"},
        {1.5, "0.##", "1.5"},
        {1, "0.##", "1."},
        {1.25, "0.0#", "1.25"},
        {25.46, "0:00.00", "0:25.46"},
        {125, "0:00.00", "1:25.00"},
        {5, "abc", "abc"},
        {-5, "abc", "-abc"},
        {7, "(0)", "(7)"},
        {0.125, "0.00", "0.13"},
        {-0.125, "0.00", "-0.13"},
        {1.5, "0.0.0", "1.5.0"},
        {9.96, "0.0", "10.0"},
        {0.05, "0.0", "0.1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.value << " with \"" << row.picture << "\"");
        EXPECT_EQ(FormatPicture(row.value, row.picture), row.expected);
    }
}

// The nearest double to 2.675 lies just below it, so plain scaling and rounding could go down; the
// decimal half has to count. The comparison is exact, so the result must be the very double that
// the literal 2.68 gives.
TEST(RoundToDecimals, HalvesAwayFromZero) {
    EXPECT_EQ(pace::RoundToDecimals(2.675, 2), 2.68);
    EXPECT_EQ(pace::RoundToDecimals(-2.675, 2), -2.68);
    EXPECT_EQ(pace::RoundToDecimals(59.95, 1), 60);
    EXPECT_EQ(pace::RoundToDecimals(0.5, 0), 1);
    EXPECT_EQ(pace::RoundToDecimals(0.004, 2), 0);
    EXPECT_EQ(pace::RoundToDecimals(DBL_MAX, 0), DBL_MAX);
}

// Adds half the free width in front and nothing behind: 16 - 4 = 12 gives 6 blanks, and 17 - 4 =
// 13 also gives 6, as the half is rounded down. A text wider than the field is returned whole, and
// a negative width adds nothing.
TEST(CentreText, PrecedesTheTextWithBlanks) {
    EXPECT_EQ(pace::CentreText("5:00", 16), std::string(6, ' ') + "5:00");
    EXPECT_EQ(pace::CentreText("5:00", 17), std::string(6, ' ') + "5:00");
    EXPECT_EQ(pace::CentreText("12345678901234567", 16), "12345678901234567");
    EXPECT_EQ(pace::CentreText("abc", 4), "abc"); // half a blank is none
    EXPECT_EQ(pace::CentreText("", 4), "  ");
    EXPECT_EQ(pace::CentreText("abc", -5), "abc");
}

TEST(JoinPathForDisplay, KeepsTheRightmostCharacters) {
    EXPECT_EQ(pace::JoinPathForDisplay("C:\\KALVORA", "RUNLOG.TXT", 40), "C:\\KALVORA\\RUNLOG.TXT");
    EXPECT_EQ(pace::JoinPathForDisplay("C:\\", "RUNLOG.TXT", 40), "C:\\\\RUNLOG.TXT");
    EXPECT_EQ(pace::JoinPathForDisplay("C:\\KALVORA", "RUNLOG.TXT", 12), "A\\RUNLOG.TXT");
    EXPECT_EQ(pace::JoinPathForDisplay("C:\\KALVORA", "RUNLOG.TXT", 21), "C:\\KALVORA\\RUNLOG.TXT");
    EXPECT_EQ(pace::JoinPathForDisplay("C:\\KALVORA", "RUNLOG.TXT", 0), "");
    EXPECT_EQ(pace::JoinPathForDisplay("C:\\KALVORA", "RUNLOG.TXT", -3), "");
}

// The first column holds the minus sign or a blank. The zero before the point is dropped, and at
// most 15 significant digits are shown, which turns 0.1 + 0.2 into .3. 1e15 and 0.00001 need an
// exponent, 123456789012345 and 0.0001 do not; the exponent has at least two digits.
TEST(NumberText, ShortestFormWithSignColumn) {
    expectTexts(
        {
            {3, " 3"},
            {-1, "-1"},
            {0, " 0"},
            {-0.0, " 0"},
            {0.05, " .05"},
            {-0.25, "-.25"},
            {1618.38, " 1618.38"},
            {0.1 + 0.2, " .3"},
            {100, " 100"},
            {1.0 / 3, " .333333333333333"},
            {123456789012345, " 123456789012345"},
            {1e15, " 1E+15"},
            {1.5e20, " 1.5E+20"},
            {0.0001, " .0001"},
            {0.00001, " 1E-05"},
            {-1.25e-7, "-1.25E-07"},
            {1e300, " 1E+300"},
            {DBL_MAX, " 1.79769313486231E+308"}, // 15 digits rounded up would not read back
            {Inf, ""},
            {NaN, ""},
        },
        pace::NumberText);
}

// Differs from NumberText in two ways: positive values get no leading blank, and the zero before
// the point stays. The change to an exponent is the same for 1e20.
TEST(PlainText, ShortestFormWithoutTheBlank) {
    expectTexts(
        {
            {0.5, "0.5"},
            {3, "3"},
            {-0.25, "-0.25"},
            {90, "90"},
            {0, "0"},
            {0.0001, "0.0001"},
            {1e20, "1E+20"},
            {-1618.38, "-1618.38"},
        },
        pace::PlainText);
}

// Rounding to 15 digits changes a value by at most 5e-15 of its size, so a relative tolerance of
// 1e-14 is enough from DBL_MIN to DBL_MAX. The last value has 16 digits and loses its .4 on the
// way. ReadNumber skips the blank that NumberText puts before positive values.
TEST(NumberText, ReadsBackToFifteenDigits) {
    const double values[] = {3,
                             -1,
                             0.05,
                             1618.38,
                             1.0 / 3,
                             2.0 / 3 * 1e-200,
                             6.02214076e23,
                             DBL_MAX,
                             DBL_MIN,
                             -9.87654321012345e-5,
                             1e15,
                             999999999999999.4};
    for (const double value : values) {
        SCOPED_TRACE(pace::NumberText(value));
        EXPECT_NEAR(pace::ReadNumber(pace::NumberText(value)), value, std::fabs(value) * 1e-14);
        EXPECT_NEAR(pace::ReadNumber(pace::PlainText(value)), value, std::fabs(value) * 1e-14);
    }
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculators/TimeCalculator.h"

#include "KeySequence.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using calculators::CalculatorKey;
using calculators::CalculatorMessage;
using calculators::TimeCalculator;
using Entry = calculators::TimeCalculator::EntryState;

const char* const PercentAfterTime =
    "The program thinks you've entered a time, and you can't enter a time and then press the percent key";
const char* const MultiplyTimes = "In general, it doesn't make sense to multiply two time values together "
                                  "and this operation is not supported";
const char* const DivideByZero = "Can't divide by zero";
const char* const NumberByTime =
    "In general, it doesn't make sense to divide a number by a time  and this operation is not supported";

// Presses the keys in order and returns every message they gave.
std::vector<CalculatorMessage> run(TimeCalculator& calculator, const std::string& keys) {
    std::vector<CalculatorMessage> messages;
    for (const CalculatorKey key : calculatortest::parseKeys(keys))
        if (auto message = calculator.press(key))
            messages.push_back(*message);
    return messages;
}

struct SequenceRow {
    const char* keys;
    const char* display;
    bool displayIsTime;
    const char* message; // the one message the sequence gives, or nullptr
};

std::ostream& operator<<(std::ostream& out, const SequenceRow& row) {
    return out << "keys \"" << row.keys << "\" expected display \"" << row.display << "\"";
}

void expectSequences(const std::vector<SequenceRow>& rows) {
    for (const SequenceRow& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row));
        TimeCalculator calculator;
        const std::vector<CalculatorMessage> messages = run(calculator, row.keys);
        EXPECT_EQ(calculator.display(), row.display);
        EXPECT_EQ(calculator.displayIsTime(), row.displayIsTime);
        EXPECT_EQ(calculator.hmsCaption(), row.displayIsTime ? "HMS->" : "->HMS");
        if (row.message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].title, "Calculator");
            EXPECT_EQ(messages[0].text, row.message);
        } else {
            EXPECT_TRUE(messages.empty()) << "first message: " << messages.front().text;
        }
    }
}

TEST(TimeCalculator, WorkedSequences) {
    expectSequences({
        {"5 + 3 =", "8 ", false, nullptr},
        {"1 : 3 0 X 3 =", "4:30 ", true, nullptr},
        {"1 0 : 0 0 / 2 =", "5:00 ", true, nullptr},
        {"2 0 0 + 5 %", "10 ", false, nullptr},
        {"2 0 0 + 5 % =", "210 ", false, nullptr},
        {"1 : 3 0 HMS", " 90 ", false, nullptr},
    });
}

TEST(TimeCalculator, DigitEntry) {
    expectSequences({
        {"", "0 ", false, nullptr},
        {"1 : 3 0", "1:30 ", true, nullptr},
        {": 3 0", ":30 ", true, nullptr},
        {". 5", "0.5 ", false, nullptr},
        {"5 . 2 5", "5.25 ", false, nullptr},
        // A minus before any digit shows "0 " and then starts the number with "-".
        {"-", "0 ", false, nullptr},
        {"- 5", "-5 ", false, nullptr},
        {"- - 5", "-5 ", false, nullptr},
        // A minus after an operator starts a negative second number.
        {"5 + -", "-0 ", false, nullptr},
        {"5 + - 3 =", "2 ", false, nullptr},
        {"3 - 5 =", "-2 ", false, nullptr},
    });
}

TEST(TimeCalculator, Arithmetic) {
    expectSequences({
        // The plain text of a value between -1 and 1 keeps its zero.
        {"1 / 4 =", "0.25 ", false, nullptr},
        {"1 - 1 . 5 =", "-0.5 ", false, nullptr},
        {". 5 + 1 =", "1.5 ", false, nullptr},
        {"1 : 0 0 + 3 0 =", "1:30.0 ", true, nullptr},
        {"3 0 + 1 : 0 0 =", "1:30.0 ", true, nullptr},
        {"1 : 0 0 - 2 0 =", "0:40.0 ", true, nullptr},
        {"1 : 0 0 : 0 0 - 1 5 : 0 0 =", "45:00 ", true, nullptr},
        {"2 X 1 : 0 0 : 0 0 =", "2:00:00 ", true, nullptr},
        {"1 : 0 0 / 0 : 3 0 =", "2 ", false, nullptr},
        {"7 / 2 =", "3.5 ", false, nullptr},
        // Below a minute times show as «0:ss.ss».
        {"1 : 0 0 / 4 =", "0:15.00 ", true, nullptr},
        {"1 : 0 0 / 4 0 =", "0:01.50 ", true, nullptr},
        // "=" copies the operand: the next number and operator start a fresh calculation.
        {"5 + 3 = 7 + 2 =", "9 ", false, nullptr},
        // An operator after "=" carries on from the result.
        {"5 + 3 = + 2 =", "10 ", false, nullptr},
        {"5 + 3 = - 2 =", "6 ", false, nullptr},
        {"1 0 + 2 + 3 =", "15 ", false, nullptr},
        // The percentage taken at the first number is its hundredth, as a number text.
        {"5 %", " .05 ", false, nullptr},
        {"2 0 0 %", " 2 ", false, nullptr},
        // A percentage of a time is a time.
        {"1 : 0 0 : 0 0 + 1 0 %", "6:00 ", true, nullptr},
        {"1 : 0 0 : 0 0 + 1 0 % =", "1:06:00 ", true, nullptr},
    });
}

TEST(TimeCalculator, Conversions) {
    expectSequences({
        {"1 : 3 0 HMS HMS", "1:30.0 ", true, nullptr},
        {"9 0 HMS", "1:30.0 ", true, nullptr},
        {"2 5 . 5 HMS", "0:25.50 ", true, nullptr},
        {"4 5 HMS", "0:45.0 ", true, nullptr},
        {"1 : 0 2 : 0 3 . 5 HMS", " 3723.5 ", false, nullptr},
        {"1 0 Km->M", " 6.21371192 ", false, nullptr},
        {"1 0 M->Km", " 16.09344 ", false, nullptr},
        {"8 : 0 0 M->Km", "4:58 ", true, nullptr},
        {"5 : 0 0 Km->M", "8:03 ", true, nullptr},
        // Conversions leave the entry going: typed digits extend the converted text.
        {"1 : 3 0 HMS 5", " 905 ", false, nullptr},
    });
}

TEST(TimeCalculator, Refusals) {
    expectSequences({
        {"1 : 3 0 %", "1:30 ", true, PercentAfterTime},
        {"1 : 0 0 X 2 : 0 0 =", "2:00 ", true, MultiplyTimes},
        {"5 / 0 =", "0 ", false, DivideByZero},
        {"1 : 0 0 / 0 : 0 0 =", "0:00 ", true, DivideByZero},
        {"5 / 1 : 0 0 =", "1:00 ", true, NumberByTime},
        // A number over a zero time is refused as a division by zero first.
        {"5 / 0 : 0 0 =", "0:00 ", true, DivideByZero},
    });
}

TEST(TimeCalculator, PercentOfATimeAtTheFirstNumberIsRefusedAndBecomesThePendingOperator) {
    TimeCalculator calculator;
    run(calculator, "1 : 3 0 %");
    EXPECT_EQ(calculator.phase(), 1);
    EXPECT_EQ(calculator.entryState(), Entry::Operator);
    EXPECT_EQ(calculator.pendingOperator(), "%");
    EXPECT_EQ(calculator.accumulator(), 90);
    EXPECT_TRUE(calculator.accumulatorIsTime());
}

TEST(TimeCalculator, RefusedTimesOrDivideLeavesThePhaseAtTwoUntilCancel) {
    struct Row {
        const char* keys;
        const char* pending;
    };
    for (const Row& row : {Row{"1 : 0 0 X 2 : 0 0 =", "X"}, Row{"5 / 0 =", "/"}, Row{"5 / 1 : 0 0 =", "/"}}) {
        SCOPED_TRACE(row.keys);
        TimeCalculator calculator;
        run(calculator, row.keys);
        EXPECT_EQ(calculator.phase(), 2);
        EXPECT_EQ(calculator.entryState(), Entry::Numbers);
        EXPECT_EQ(calculator.pendingOperator(), row.pending);

        // Digits extend the refused operand; the next operator computes nothing.
        std::string extended = calculator.display();
        extended.insert(extended.size() - 1, "7");
        run(calculator, "7");
        EXPECT_EQ(calculator.display(), extended);
        EXPECT_TRUE(run(calculator, "=").empty());
        EXPECT_EQ(calculator.phase(), 3);
        EXPECT_EQ(calculator.display(), extended);
        run(calculator, "4 + 4 =");
        EXPECT_EQ(calculator.display(), "4 ");

        run(calculator, "C 4 + 4 =");
        EXPECT_EQ(calculator.display(), "8 ");
    }
}

TEST(TimeCalculator, APercentageAtTheSecondNumberKeepsPhaseTwo) {
    TimeCalculator calculator;
    run(calculator, "2 0 0 + 5 %");
    EXPECT_EQ(calculator.phase(), 2);
    EXPECT_EQ(calculator.entryState(), Entry::Percent);
    EXPECT_EQ(calculator.pendingOperator(), "+");
    EXPECT_EQ(calculator.accumulator(), 200);

    // The next completed number makes it three: nothing more is computed until "C".
    run(calculator, "7 + 1 =");
    EXPECT_EQ(calculator.phase(), 4);
    EXPECT_EQ(calculator.display(), "1 ");
}

TEST(TimeCalculator, CancelEntryClearsOnlyTheDisplay) {
    TimeCalculator calculator;
    run(calculator, "5 + 3 CE");
    EXPECT_EQ(calculator.display(), "0 ");
    EXPECT_EQ(calculator.entryState(), Entry::Cleared);
    EXPECT_EQ(calculator.accumulator(), 5);
    EXPECT_EQ(calculator.pendingOperator(), "+");
    EXPECT_EQ(calculator.phase(), 1);
    run(calculator, "4 =");
    EXPECT_EQ(calculator.display(), "9 ");

    // A time entry cleared leaves a number display.
    TimeCalculator timed;
    run(timed, "1 : 3 0 CE");
    EXPECT_FALSE(timed.displayIsTime());
    EXPECT_EQ(timed.hmsCaption(), "->HMS");
}

TEST(TimeCalculator, CancelClearsEverything) {
    TimeCalculator calculator;
    run(calculator, "1 : 3 0 X 3 = C");
    EXPECT_EQ(calculator.display(), "0 ");
    EXPECT_FALSE(calculator.displayIsTime());
    EXPECT_EQ(calculator.accumulator(), 0);
    EXPECT_EQ(calculator.operand(), 0);
    EXPECT_EQ(calculator.phase(), 0);
    EXPECT_EQ(calculator.entryState(), Entry::None);
    EXPECT_EQ(calculator.pendingOperator(), " ");
    run(calculator, "2 X 3 =");
    EXPECT_EQ(calculator.display(), "6 ");
}

TEST(TimeCalculator, LoadResetKeepsAccumulatorAndOperand) {
    TimeCalculator calculator;
    run(calculator, "1 : 3 0 X 3 =");
    calculator.load();
    EXPECT_EQ(calculator.display(), "0 ");
    EXPECT_FALSE(calculator.displayIsTime());
    EXPECT_EQ(calculator.phase(), 0);
    EXPECT_EQ(calculator.entryState(), Entry::None);
    EXPECT_EQ(calculator.pendingOperator(), " ");
    EXPECT_EQ(calculator.accumulator(), 270);
    EXPECT_TRUE(calculator.accumulatorIsTime());
    EXPECT_EQ(calculator.operand(), 3);
    run(calculator, "5 + 3 =");
    EXPECT_EQ(calculator.display(), "8 ");
}

// The display keeps its time flag while it still shows the time it was read from, and a
// leading minus applies to the whole time.
TEST(TimeCalculator, TimesStayTimesAcrossOperatorsAndSigns) {
    expectSequences({
        {"1 : 3 0 +", "1:30 ", true, nullptr},
        {"1 : 3 0 + HMS", " 90 ", false, nullptr},
        {"1 : 3 0 X X 3 =", "4:30 ", true, nullptr},
        {"- 1 : 3 0 + 2 : 0 0 =", "0:30.0 ", true, nullptr},
        {"- 1 : 3 0 HMS", "-90 ", false, nullptr},
        {"1 : 0 0 - 2 : 3 0 =", "-1:30.0 ", true, nullptr},
        {"1 : 0 0 - 2 : 3 0 = HMS", "-90 ", false, nullptr},
        {"1 : 0 0 - 2 : 3 0 = + 3 : 0 0 =", "1:30.0 ", true, nullptr},
    });
}

// A result carried on to the next operator without "=" is a time exactly when it is shown as
// one: the time flag goes with the value into the accumulator.
TEST(TimeCalculator, AChainedResultIsATimeWhenItShowsAsOne) {
    expectSequences({
        {"3 X 1 : 3 0 + 1 0 =", "4:40 ", true, nullptr},
        {"5 X 1 : 0 0 / 2 : 0 0 =", "2.5 ", false, nullptr},
        {"1 : 0 0 / 0 : 3 0 + 3 =", "5 ", false, nullptr},
        {"1 : 0 0 / 0 : 3 0 X 2 =", "4 ", false, nullptr},
        {"1 : 0 0 / 0 : 3 0 / 1 : 0 0 =", "1:00 ", true, NumberByTime},
        {"3 X 1 : 3 0 + 1 0 %", "0:27.00 ", true, nullptr},
    });
}

// An arithmetic failure ends the key press without a message and keeps what it had changed.
TEST(TimeCalculator, ArithmeticFailuresEndTheKeyPressSilently) {
    // The second number is not a number: nothing is computed and the phase stays at two.
    TimeCalculator unreadable;
    EXPECT_TRUE(run(unreadable, "1 + 1 . 2 . 3 =").empty());
    EXPECT_EQ(unreadable.display(), "1.2.3 ");
    EXPECT_EQ(unreadable.phase(), 2);
    EXPECT_EQ(unreadable.entryState(), Entry::Numbers);
    EXPECT_EQ(unreadable.accumulator(), 1);

    // A minutes part beyond 16 bits cannot be read.
    TimeCalculator overflow;
    EXPECT_TRUE(run(overflow, "6 0 0 : 0 0 +").empty());
    EXPECT_EQ(overflow.display(), "600:00 ");
    EXPECT_EQ(overflow.phase(), 1);
    EXPECT_EQ(overflow.pendingOperator(), " ");
    EXPECT_TRUE(run(overflow, "HMS Km->M M->Km").empty());
    EXPECT_EQ(overflow.display(), "600:00 ");

    // A result beyond the double range is no result.
    TimeCalculator huge;
    std::string digits;
    for (int i = 0; i < 200; ++i)
        digits += "9 ";
    run(huge, digits + "X " + digits + "=");
    EXPECT_EQ(huge.phase(), 2);
    EXPECT_EQ(huge.display(), std::string(200, '9') + " ");
}

TEST(TimeCalculator, TypedCharacters) {
    struct Row {
        char typed;
        std::optional<CalculatorKey> key;
    };
    const Row rows[] = {
        {'0', CalculatorKey::Number0},
        {'9', CalculatorKey::Number9},
        {':', CalculatorKey::Colon},
        {'.', CalculatorKey::Point},
        {'/', CalculatorKey::Divide},
        {'+', CalculatorKey::Plus},
        {'*', CalculatorKey::Times},
        {'-', CalculatorKey::Minus},
        {'=', CalculatorKey::Equals},
        {'%', CalculatorKey::Percent},
        {'c', CalculatorKey::Cancel},
        {'C', CalculatorKey::Cancel},
        {'e', CalculatorKey::CancelEntry},
        {'E', CalculatorKey::CancelEntry},
        {'x', std::nullopt},
        {'X', std::nullopt},
        {' ', std::nullopt},
        {'\r', std::nullopt},
        {'h', std::nullopt},
        {',', std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("typed '") + row.typed + "'");
        EXPECT_EQ(calculators::keyForTypedCharacter(row.typed), row.key);
    }
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculators/TimeCalculator.h"

#include "pace/TimeText.h"

#include <cmath>

namespace calculators {

namespace {

// A calculator for numbers and times, driven one key at a time through press. The display text is
// the working value, and its time flag decides whether it is read as a time in seconds or as a
// plain number. Number keys build the text; an operator takes it as the first number, or carries
// out the pending operation with it as the second and keeps the result as the first of the next.
// m_entry tells what the last key left behind, so that a key can append, replace or change an
// operator.
constexpr double MilesPerKm = 0.621371192;

const char* const PercentAfterTimeText =
    "The program thinks you've entered a time, and you can't enter a time and then press the percent key";
const char* const MultiplyTimesText =
    "In general, it doesn't make sense to multiply two time values together "
    "and this operation is not supported";
const char* const DivideByZeroText = "Can't divide by zero";
const char* const NumberByTimeText =
    "In general, it doesn't make sense to divide a number by a time  and this "
    "operation is not supported";

CalculatorMessage refusal(const char* text) {
    return {CalculatorMessageTitle, text};
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A time text of the display. A leading minus belongs to the whole time: read alone, «-1:30»
// would put it on the minutes only and give -30 s instead of the -90 s the display means.
std::optional<double> readTime(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos || text[first] != '-')
        return pace::ParseTimeText(text);
    const std::optional<double> magnitude = pace::ParseTimeText(text.substr(first + 1));
    if (!magnitude)
        return std::nullopt;
    return -*magnitude;
}

// The display as a number when it is nothing but one, blanks aside; «1.2.3 » or «-. » is not.
std::optional<double> readWholeNumber(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos)
        return std::nullopt;
    const std::size_t end = text.find_last_not_of(' ') + 1;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    std::size_t digits = 0;
    bool seenPoint = false;
    for (; i < end; ++i) {
        if (isDigit(text[i]))
            ++digits;
        else if (text[i] == '.' && !seenPoint)
            seenPoint = true;
        else
            break;
    }
    if (digits == 0)
        return std::nullopt;
    // The number keys write no e; this accepts a number shown in scientific notation. «1e5»
    // passes, while «1e» and «1e+» have no exponent digits and are refused.
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t exponentStart = i;
        while (i < end && isDigit(text[i]))
            ++i;
        if (i == exponentStart)
            return std::nullopt;
    }
    // Something is left over, such as a colon or a blank inside the text; in «1.2.3» the loop
    // stops at the second point.
    if (i != end)
        return std::nullopt;
    const double value = pace::ReadNumber(text);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// The display read with its time flag: a time text in seconds, or the leading number.
std::optional<double> readDisplay(const std::string& display, bool isTime) {
    if (isTime)
        return readTime(display);
    const double value = pace::ReadNumber(display);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::string keyCaption(CalculatorKey key) {
    switch (key) {
    case CalculatorKey::Colon:
        return ":";
    case CalculatorKey::Point:
        return ".";
    case CalculatorKey::Divide:
        return "/";
    case CalculatorKey::Plus:
        return "+";
    case CalculatorKey::Times:
        return "X";
    case CalculatorKey::Minus:
        return "-";
    case CalculatorKey::Equals:
        return "=";
    case CalculatorKey::Percent:
        return "%";
    case CalculatorKey::Hms:
        return "HMS->";
    case CalculatorKey::MilesToKm:
        return "M -> Km";
    case CalculatorKey::KmToMiles:
        return "Km -> M";
    case CalculatorKey::Cancel:
        return "C";
    case CalculatorKey::CancelEntry:
        return "CE";
    default:
        // Relies on the number keys being consecutive enumerators: the third after Number0 gives
        // '3'. A new key needs its own case, or it ends up here as a wrong character.
        return std::string(1, char('0' + (int(key) - int(CalculatorKey::Number0))));
    }
}

std::optional<CalculatorKey> keyForTypedCharacter(char typed) {
    if (isDigit(typed))
        return NumberKeys[std::size_t(typed - '0')];
    switch (typed) {
    case '.':
        return CalculatorKey::Point;
    case ':':
        return CalculatorKey::Colon;
    case '/':
        return CalculatorKey::Divide;
    case '+':
        return CalculatorKey::Plus;
    case '*':
        return CalculatorKey::Times;
    case '-':
        return CalculatorKey::Minus;
    case '=':
        return CalculatorKey::Equals;
    case '%':
        return CalculatorKey::Percent;
    case 'c':
    case 'C':
        return CalculatorKey::Cancel;
    case 'e':
    case 'E':
        return CalculatorKey::CancelEntry;
    default:
        return std::nullopt;
    }
}

void TimeCalculator::load() {
    // Leaves the accumulator and the operand alone; clearAll resets those itself. With no entry
    // under way, the first number key replaces the 0.
    m_phase = 0;
    m_entry = EntryState::None;
    m_pending.reset();
    showNumber("0 ");
}

std::string TimeCalculator::hmsCaption() const {
    return m_displayIsTime ? "HMS->" : "->HMS";
}

std::string TimeCalculator::pendingOperator() const {
    return m_pending ? keyCaption(*m_pending) : " ";
}

std::optional<CalculatorMessage> TimeCalculator::press(CalculatorKey key) {
    switch (key) {
    case CalculatorKey::Divide:
    case CalculatorKey::Plus:
    case CalculatorKey::Times:
    case CalculatorKey::Minus:
    case CalculatorKey::Equals:
    case CalculatorKey::Percent:
        return applyOperator(key);
    case CalculatorKey::Hms:
        convertHms();
        return std::nullopt;
    case CalculatorKey::MilesToKm:
        convertUnits(pace::KmPerMile);
        return std::nullopt;
    case CalculatorKey::KmToMiles:
        convertUnits(MilesPerKm);
        return std::nullopt;
    case CalculatorKey::Cancel:
        clearAll();
        return std::nullopt;
    case CalculatorKey::CancelEntry:
        clearEntry();
        return std::nullopt;
    default:
        enterNumberKey(key);
        return std::nullopt;
    }
}

void TimeCalculator::enterNumberKey(CalculatorKey key) {
    const std::string caption = keyCaption(key);
    const bool colon = key == CalculatorKey::Colon;
    // The first key after an operator or a clear starts a new text, and the flag comes from this
    // key alone, so an earlier time on the display has no say.
    if (m_entry != EntryState::Numbers) {
        if (m_entry == EntryState::Negative)
            m_display = "-" + caption + " ";
        else if (key == CalculatorKey::Point)
            m_display = "0. ";
        else
            m_display = caption + " ";
        m_displayIsTime = colon;
    } else {
        // Takes off the trailing blank, appends and puts it back: «1 » and a colon give «1: ». A
        // display text without that blank would lose its last character here.
        m_display.pop_back();
        m_display += caption + " ";
        m_displayIsTime = m_displayIsTime || colon;
    }
    m_entry = EntryState::Numbers;
}

std::optional<CalculatorMessage> TimeCalculator::applyOperator(CalculatorKey key) {
    // Counts a number only if one was being typed. In 5 + X 3 the X finds no new number, so
    // m_phase stays 1 and X simply takes the place of +.
    if (m_entry == EntryState::Numbers)
        ++m_phase;
    std::optional<CalculatorMessage> message;
    if (m_phase == 0) {
        // Before the first number a minus is a sign, not a subtraction: a 5 pressed next gives «-5
        // ».
        if (key == CalculatorKey::Minus) {
            m_display = "0 ";
            m_entry = EntryState::Negative;
        }
    } else if (m_phase == 1) {
        if (!completeFirstNumber(key, message))
            return std::nullopt;
    } else if (m_phase == 2) {
        if (!completeSecondNumber(key, message))
            return message;
    }
    // A sign or a percent must not replace the pending operator. In 5 X - 3 = the X stays pending
    // through the minus, and the result is -15.
    if (m_entry != EntryState::Negative && m_entry != EntryState::Percent) {
        m_entry = EntryState::Operator;
        m_pending = key;
    }
    return message;
}

bool TimeCalculator::completeFirstNumber(CalculatorKey key, std::optional<CalculatorMessage>& message) {
    const std::optional<double> value = readDisplay(m_display, m_displayIsTime);
    if (!value)
        return false;
    // Taken from the display even when no digit was typed, so a result changed by HMS or a unit
    // key enters the next operation as shown.
    m_accumulator = *value;
    m_accumulatorIsTime = m_displayIsTime;
    // The display keeps its time flag while it shows the same text, so that an operator pressed
    // twice or HMS pressed next still read «1:30 » as a time rather than as the number 1.
    if (key == CalculatorKey::Minus && m_entry != EntryState::Numbers && m_pending != CalculatorKey::Equals) {
        // The accumulator already holds the first number, so the display is free for the sign.
        // After = this branch is passed over, and the minus subtracts from the result.
        showNumber("-0 ");
        m_entry = EntryState::Negative;
    } else if (key == CalculatorKey::Percent && m_entry == EntryState::Numbers) {
        if (m_displayIsTime) {
            message = refusal(PercentAfterTimeText);
        } else {
            // 5 % gives 0.05, and the next operator reads that as the first number: 5 % X 200 =
            // gives 10.
            showNumber(pace::NumberText(pace::ReadNumber(m_display) / 100) + " ");
            m_entry = EntryState::Percent;
        }
    } else {
        m_entry = EntryState::Operator;
    }
    return true;
}

bool TimeCalculator::completeSecondNumber(CalculatorKey key, std::optional<CalculatorMessage>& message) {
    const std::optional<double> operand = m_displayIsTime ? readTime(m_display) : readWholeNumber(m_display);
    if (!operand)
        return false;
    m_operand = *operand;
    m_operandIsTime = m_displayIsTime;

    if (key == CalculatorKey::Percent) {
        // The percentage is of the first number and goes to the display only; the accumulator and
        // the pending operator stay. In 200 + 10 % = the percent key shows 20, and = then adds it
        // to give 220.
        const double value = m_accumulator * (m_operand / 100);
        if (!std::isfinite(value))
            return false;
        if (m_accumulatorIsTime)
            showTime(pace::FormatClockTime(value) + " ");
        else
            showNumber(pace::PlainText(value) + " ");
        m_entry = EntryState::Percent;
        m_phase = 2;
        return true;
    }

    const bool eitherIsTime = m_accumulatorIsTime || m_operandIsTime;
    bool resultIsTime = false;
    double result = m_accumulator;
    switch (m_pending.value_or(CalculatorKey::Cancel)) {
    case CalculatorKey::Plus:
        resultIsTime = eitherIsTime;
        result = m_accumulator + m_operand;
        break;
    case CalculatorKey::Minus:
        resultIsTime = eitherIsTime;
        result = m_accumulator - m_operand;
        break;
    case CalculatorKey::Times:
        if (m_accumulatorIsTime && m_operandIsTime) {
            message = refusal(MultiplyTimesText);
            return false;
        }
        resultIsTime = eitherIsTime;
        result = m_accumulator * m_operand;
        break;
    case CalculatorKey::Divide:
        if (m_operand == 0) {
            message = refusal(DivideByZeroText);
            return false;
        }
        if (!m_accumulatorIsTime && m_operandIsTime) {
            message = refusal(NumberByTimeText);
            return false;
        }
        // A time by a number stays a time, while a time by a time is a plain ratio: 3:00 / 1:30 is
        // 2.
        resultIsTime = m_accumulatorIsTime && !m_operandIsTime;
        result = m_accumulator / m_operand;
        break;
    case CalculatorKey::Equals:
        // After = a newly typed number starts afresh: in 5 + 3 = 4 + the 4 replaces the 8.
        result = m_operand;
        m_accumulatorIsTime = m_operandIsTime;
        resultIsTime = m_operandIsTime;
        break;
    case CalculatorKey::Percent:
        result = m_accumulator * m_operand;
        break;
    default:
        break;
    }
    // Checked before the accumulator is written, so an overflow leaves the first number as it was.
    if (!std::isfinite(result))
        return false;
    m_accumulator = result;
    // The flag goes with the value: the next operator of a chain works on what is shown.
    m_accumulatorIsTime = resultIsTime;
    if (resultIsTime)
        showTime(pace::FormatClockTime(m_accumulator) + " ");
    else
        showNumber(pace::PlainText(m_accumulator) + " ");
    // The result now counts as the first number, and the next typed one brings the phase back to
    // 2: 5 + 3 + 2 = passes through 8 to 10.
    m_phase = 1;
    return true;
}

void TimeCalculator::convertHms() {
    const std::optional<double> value = readDisplay(m_display, m_displayIsTime);
    if (!value)
        return;
    // Changes how the value is written, not m_entry or the accumulator: 90 becomes the clock time
    // of 90 seconds, and a time becomes its number of seconds.
    if (m_displayIsTime)
        showNumber(pace::NumberText(*value) + " ");
    else
        showTime(pace::FormatClockTime(*value) + " ");
}

void TimeCalculator::convertUnits(double factor) {
    // A time on the display is a pace (time per unit), a number a distance: they convert inversely.
    const std::optional<double> value = readDisplay(m_display, m_displayIsTime);
    if (!value)
        return;
    // With the factor 0.621371192, 10 km give 6.21371192 miles, but a pace of 5:00 per km gives
    // 300 / 0.621371192, about 482.8 seconds per mile.
    const double converted = m_displayIsTime ? *value / factor : *value * factor;
    if (!std::isfinite(converted))
        return;
    m_display = (m_displayIsTime ? pace::FormatClockTime(converted) : pace::NumberText(converted)) + " ";
}

void TimeCalculator::clearAll() {
    m_accumulator = 0;
    m_accumulatorIsTime = false;
    m_operand = 0;
    m_operandIsTime = false;
    load();
}

void TimeCalculator::clearEntry() {
    // The phase, the accumulator and the pending operator survive: 5 + 9, CE, 3 = gives 8.
    showNumber("0 ");
    m_entry = EntryState::Cleared;
}

// Text and flag are set together, because the same text reads differently under each flag: «1:30 »
// is 90 seconds as a time but 1 as a number.
void TimeCalculator::showNumber(const std::string& text) {
    m_display = text;
    m_displayIsTime = false;
}

void TimeCalculator::showTime(const std::string& text) {
    m_display = text;
    m_displayIsTime = true;
}

} // namespace calculators

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time calculator's state machine: a pocket calculator that works on plain numbers and on
// times typed as «h:mm:ss». It holds the display text, the entry state, the pending operator, the
// phase (how many numbers have been completed) and the accumulator and operand with their time
// flags, and changes them on key events. It knows nothing of buttons or windows: the window maps
// its buttons and typed keys to CalculatorKey and shows the display and any refusal it returns.

#include <array>
#include <optional>
#include <string>

namespace calculators {

// clang-format off
enum class CalculatorKey {
    Number0, Number1, Number2, Number3, Number4, Number5, Number6, Number7, Number8, Number9,
    Colon, Point,
    Divide, Plus, Times, Minus, Equals, Percent,
    Hms, MilesToKm, KmToMiles, Cancel, CancelEntry,
};
// clang-format on

// The number keys in the order of the window's `Number` array (element 10 is ":", 11 is ".").
inline constexpr std::array<CalculatorKey, 12> NumberKeys = {
    CalculatorKey::Number0, CalculatorKey::Number1, CalculatorKey::Number2, CalculatorKey::Number3,
    CalculatorKey::Number4, CalculatorKey::Number5, CalculatorKey::Number6, CalculatorKey::Number7,
    CalculatorKey::Number8, CalculatorKey::Number9, CalculatorKey::Colon,   CalculatorKey::Point,
};

// The operator keys in the order of the window's `Operator` array.
inline constexpr std::array<CalculatorKey, 6> OperatorKeys = {
    CalculatorKey::Divide, CalculatorKey::Plus,   CalculatorKey::Times,
    CalculatorKey::Minus,  CalculatorKey::Equals, CalculatorKey::Percent,
};

// The caption of a key's button ("7", ":", "X", "M -> Km", "CE"); the HMS key's caption changes
// with the display (TimeCalculator::hmsCaption).
std::string keyCaption(CalculatorKey key);

// The key a typed character stands for: digits, ".", ":", "/" "+" "*" "-" "=" "%", "c" or "C"
// for clear and "e" or "E" for clear entry; no key for anything else.
std::optional<CalculatorKey> keyForTypedCharacter(char typed);

// A refusal for the user, shown with the exclamation icon and an OK button.
struct CalculatorMessage {
    std::string title;
    std::string text;
};

inline constexpr const char* CalculatorMessageTitle = "Calculator";

class TimeCalculator {
public:
    enum class EntryState {
        None,     // nothing typed since the reset
        Numbers,  // a number is being typed
        Negative, // a minus sign is armed: the next key starts a negative number
        Cleared,  // the entry was cleared with CE
        Operator, // an operator was just pressed
        Percent,  // a percentage was just taken
    };

    TimeCalculator() { load(); }

    // The reset the window runs each time it is opened: phase, entry state, pending operator and
    // the time flag of the display; the accumulator and the operand keep their values.
    void load();

    // Applies one key. A refused operation returns its message; everything else returns none,
    // including an arithmetic failure (an overflow, an unreadable number), which ends the key
    // press leaving what it had changed so far.
    std::optional<CalculatorMessage> press(CalculatorKey key);

    // Always ends with one blank ("0 ", «1:30 », « 90 »).
    const std::string& display() const { return m_display; }
    bool displayIsTime() const { return m_displayIsTime; }
    // "HMS->" while the display holds a time, else "->HMS".
    std::string hmsCaption() const;

    EntryState entryState() const { return m_entry; }
    // The caption of the last operator key, " " before any.
    std::string pendingOperator() const;
    int phase() const { return m_phase; }
    double accumulator() const { return m_accumulator; }
    bool accumulatorIsTime() const { return m_accumulatorIsTime; }
    double operand() const { return m_operand; }
    bool operandIsTime() const { return m_operandIsTime; }

private:
    void enterNumberKey(CalculatorKey key);
    std::optional<CalculatorMessage> applyOperator(CalculatorKey key);
    // Both return false when the key press ends there: a refusal sets `message`, an arithmetic
    // failure leaves it empty.
    bool completeFirstNumber(CalculatorKey key, std::optional<CalculatorMessage>& message);
    bool completeSecondNumber(CalculatorKey key, std::optional<CalculatorMessage>& message);
    void convertHms();
    // Multiplies a distance on the display by the factor, or divides a pace by it.
    void convertUnits(double factor);
    void clearAll();
    void clearEntry();
    void showNumber(const std::string& text);
    void showTime(const std::string& text);

    std::string m_display;
    bool m_displayIsTime = false;
    EntryState m_entry = EntryState::None;
    std::optional<CalculatorKey> m_pending;
    int m_phase = 0;
    double m_accumulator = 0;
    bool m_accumulatorIsTime = false;
    double m_operand = 0;
    bool m_operandIsTime = false;
};

} // namespace calculators

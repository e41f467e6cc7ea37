// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Time and number text: the pure text functions every window of the main program uses.
// Standard C++ only. Texts are byte strings (ASCII in practice); no function shows a message.
//
// Rounding: every rounding to a number of decimals (pictures, the seconds of a time) first takes
// the value to 15 significant decimal digits and then rounds that decimal text half away from
// zero, so 2.675 with two decimals gives 2.68 although its binary value lies just below.
// Hours and minutes read from a time text are rounded half away from zero as well.
//
// Values that are not finite (NaN, infinity) have no text: the formatters return "".

#include <optional>
#include <string>

namespace pace {

inline constexpr double KmPerMile = 1.609344;

// Number-reading rule: skip leading blanks (and tabs), take an optional sign, digits with at most one
// decimal point and an optional exponent; stop at the earliest other character; 0 when none.
// A number too large for a double reads as an infinity of its sign, one too small as 0.
double ReadNumber(const std::string& text);

// Trims blanks, then drops leading and trailing characters outside "0123456789:." .
std::string CleanTimeText(const std::string& text);

// Seconds from «s», «m:s» or «h:m:s». Hours and minutes are 16-bit; a part beyond that range
// (a minutes part of 547 or more in the m:s form, where 60 x minutes must fit) is an overflow and
// gives no value, as does a result that is not finite (a number beyond the double range).
std::optional<double> ParseTimeText(const std::string& text);
// Why ParseTimeText gives no value for text, as a sentence that names the text, for a refusal
// to show after its own message; empty when the text reads.
std::string UnreadableTimeReason(const std::string& text);

// Replaces text by its cleaned form; seconds when it holds a colon (isTime = 1), else the number
// (isTime = 0). No value on overflow, as for ParseTimeText.
std::optional<double> ParseValueText(std::string& text, int& isTime);

// Times below zero are shown as "-" and the text of their magnitude. Hours have no 16-bit limit
// here: a huge time simply shows more hour digits.
std::string FormatTime(double seconds);      // short times with " Sec"
std::string FormatClockTime(double seconds); // short times as «0:ss.ss»
std::string FormatNumber(double value);      // six-character pictures chosen by magnitude
std::string FormatDistance(double value, bool isKm);
std::string CentreText(const std::string& text, int width);
std::string JoinPathForDisplay(const std::string& directory, const std::string& fileName, int width);

// Shortest decimal form (up to 15 significant digits): " 3", "-1", " .05", " 1618.38".
// Exponent form from 1E+15 up and below 1E-04 (" 1E+20", " 1.5E-07"); ReadNumber reads it back.
std::string NumberText(double value);
// The same digits without the leading blank, and with the zero before the point: "0.5", "3".
std::string PlainText(double value);

// Applies a numeric picture ("#0.00", "  00.0", "0:" ...) to a value: "0" is a digit always
// shown, "#" a digit shown only when significant, the first "." the decimal point, anything else
// is copied. The value is rounded to the picture's decimals; integer digits beyond the picture's
// are put at its leftmost digit. A minus sign goes right before the first digit shown.
std::string FormatPicture(double value, const std::string& picture);

// value rounded to the given number of decimals, half away from zero (see above).
double RoundToDecimals(double value, int decimals);

} // namespace pace

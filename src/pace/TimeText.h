#pragma once
// Time and number text: the pure text functions every window of the main program uses.
// Standard C++ only. Texts are byte strings (ASCII in practice); no function shows a message.

#include <optional>
#include <string>

namespace pace {

inline constexpr double KmPerMile = 1.609344;

// Number-reading rule: skip leading blanks, take an optional sign, digits with at most one
// decimal point and an optional exponent; stop at the earliest other character; 0 when none.
double ReadNumber(const std::string& text);

// Trims blanks, then drops leading and trailing characters outside "0123456789:." .
std::string CleanTimeText(const std::string& text);

// Seconds from «s», «m:s» or «h:m:s». Hours and minutes are 16-bit; a part beyond that range
// (a minutes part of 547 or more in the m:s form) is an overflow and gives no value.
std::optional<double> ParseTimeText(const std::string& text);

// Replaces text by its cleaned form; seconds when it holds a colon (isTime = 1), else the number.
std::optional<double> ParseValueText(std::string& text, int& isTime);

std::string FormatTime(double seconds);       // short times with " Sec"
std::string FormatClockTime(double seconds);  // short times as «0:ss.ss»
std::string FormatNumber(double value);       // six-character pictures chosen by magnitude
std::string FormatDistance(double value, bool isKm);
std::string CentreText(const std::string& text, int width);
std::string JoinPathForDisplay(const std::string& directory, const std::string& fileName, int width);

// Shortest decimal form (up to 15 significant digits): " 3", "-1", " .05", " 1618.38".
std::string NumberText(double value);
// The same digits without the leading blank, and with the zero before the point: "0.5", "3".
std::string PlainText(double value);

// Applies a numeric picture ("#0.00", "  00.0", "0:" ...) to a value.
std::string FormatPicture(double value, const std::string& picture);

} // namespace pace

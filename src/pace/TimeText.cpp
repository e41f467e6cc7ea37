// SPDX-License-Identifier: GPL-3.0-or-later
#include "pace/TimeText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace pace {

namespace {

// Reads typed numbers and times, and turns values into display text, without depending on the
// process locale. Reading passes through readNumberAt, on which readTime builds the m:ss and
// h:mm:ss forms. Writing passes through significantDigits, which fixes a value at 15 decimal
// digits, so that rounding and layout work on decimal digits and not on the binary value. The
// functions share no state and can be called in any order; a value that is not finite is formatted
// as an empty text.
constexpr int SignificantCount = 15;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The 15 significant digits of a positive finite value: value = d.ddd... x 10^exponent.
// to_chars is used because it ignores the process locale (the windows set one).
struct Significant {
    std::string digits;
    int exponent = 0;
};

// The magnitude must be positive and finite, since the parsing below relies on the form d.ddde+xx.
// 22.24 is written as 2.22400000000000e+01 and gives the digits 222400000000000 with exponent 1.
Significant significantDigits(double magnitude) {
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
    (void)ec; // 64 characters always suffice for 15 digits and a three-digit exponent
    const std::string text(buffer, end);
    const std::size_t e = text.find('e');
    Significant result;
    // Index 1 holds the decimal point, so the digits are the first character and those from index
    // 2 up to the e.
    result.digits = text.substr(0, 1) + text.substr(2, e - 2);
    result.exponent = std::stoi(text.substr(e + 1));
    return result;
}

// A non-negative value rounded to `decimals` places: integer digits without leading zeros ("" for
// zero) and exactly `decimals` fraction digits.
struct Fixed {
    std::string integer;
    std::string fraction;
    bool isZero() const { return integer.empty() && fraction.find_first_not_of('0') == std::string::npos; }
};

// Rounds half up on the 15 decimal digits. 2.675 to two places gives 2.68, although the nearest
// double lies slightly below 2.675.
Fixed roundFixed(double magnitude, int decimals) {
    decimals = std::max(decimals, 0);
    if (magnitude == 0)
        return {"", std::string(decimals, '0')};
    const Significant sig = significantDigits(magnitude);
    // Gives the digit that stands for 10^power. Positions outside the 15 known digits read as
    // zero, which covers both small values and large ones.
    auto digitAt = [&](int power) {
        const int index = sig.exponent - power;
        return index >= 0 && index < SignificantCount ? sig.digits[index] : '0';
    };
    // Starting at power 0 or higher keeps at least one integer digit in the string, even for 0.05,
    // so the split below has something before the fraction.
    const int top = std::max(sig.exponent, 0);
    std::string digits;
    for (int power = top; power >= -decimals; --power)
        digits += digitAt(power);
    if (digitAt(-decimals - 1) >= '5') {
        // The carry runs left through the nines. 9.996 to two places starts as 999, becomes 000
        // and gets a 1 in front, giving 10 and 00.
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    // Measured after the carry, because the inserted digit belongs to the integer part.
    const std::size_t integerLength = digits.size() - decimals;
    Fixed result;
    result.integer = digits.substr(0, integerLength);
    // When all integer digits are zero the search returns npos, and the minimum turns that into
    // erasing the whole text.
    result.integer.erase(0, std::min(result.integer.find_first_not_of('0'), result.integer.size()));
    result.fraction = digits.substr(integerLength);
    return result;
}

bool isSlot(char c) {
    return c == '0' || c == '#';
}

// Reads the number that starts the text; `end` receives the index after it (start when none).
double readNumberAt(const std::string& text, std::size_t& end) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // Set before the sign is read, so that a text without digits, such as a lone minus, returns 0
    // with end at its first non-blank character.
    end = i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // The sign stays out of the range given to from_chars, which does not accept a leading plus;
    // it is applied to the result instead.
    const std::size_t mantissaStart = i;
    std::size_t digitCount = 0;
    std::size_t integerDigits = 0;
    std::size_t fractionDigits = 0;
    bool seenPoint = false;
    // Power of ten of the leading non-zero digit, to tell an overflow from an underflow.
    long long leadingPower = 0;
    std::size_t leadingIntegerIndex = std::string::npos;
    bool seenNonZero = false;
    // A second point or any other character ends the mantissa, so 1.2.3 reads as 1.2.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (!isDigit(c))
            break;
        ++digitCount;
        seenPoint ? ++fractionDigits : ++integerDigits;
        if (c != '0' && !seenNonZero) {
            seenNonZero = true;
            if (seenPoint)
                leadingPower = -static_cast<long long>(fractionDigits);
            else
                leadingIntegerIndex = integerDigits - 1;
        }
    }
    if (digitCount == 0)
        return 0;
    // The number of integer digits is known only after the loop. In 0123 the first non-zero digit
    // has index 1 of 4, so its power is 2; for 0.05 the loop has already set -2.
    if (leadingIntegerIndex != std::string::npos)
        leadingPower = static_cast<long long>(integerDigits - 1 - leadingIntegerIndex);
    std::size_t numberEnd = i;
    long long exponent = 0;
    // The exponent counts only when a digit follows it; otherwise 5e reads as 5 and the number
    // ends before the e.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            negativeExponent = text[j++] == '-';
        if (j < text.size() && isDigit(text[j])) {
            // The cap keeps a long run of exponent digits from overflowing the integer.
            for (; j < text.size() && isDigit(text[j]); ++j)
                exponent = std::min<long long>(exponent * 10 + (text[j] - '0'), 1'000'000'000);
            if (negativeExponent)
                exponent = -exponent;
            numberEnd = j;
        }
    }
    end = numberEnd;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + mantissaStart, text.data() + numberEnd, value);
    (void)ptr;
    // from_chars reports overflow and underflow with the same error and leaves value unchanged.
    // The power of the leading digit decides: 1e400 becomes infinity and 1e-400 becomes 0.
    if (ec == std::errc::result_out_of_range)
        value = leadingPower + exponent >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

// Hours and minutes are 16-bit integers, rounded from what was typed.
std::optional<double> wholePart16(double value) {
    // Halves round away from zero, so 2.5 becomes 3. The negated range test below also turns away
    // NaN, for which both comparisons are false.
    const double rounded = std::round(value);
    if (!(rounded >= INT16_MIN && rounded <= INT16_MAX))
        return std::nullopt;
    return rounded;
}

std::optional<double> finiteOrNone(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// Chooses the look of times below 59.5 seconds: 12.34 becomes "12.34 Sec" or "0:12.34". Longer
// times look the same in both styles.
enum class ShortTimes { WithSec, AsClock };

// Splits the time into hours, minutes and seconds, rounds the seconds, carries, and then picks a
// picture by size. 161.8 splits into 2 minutes and 41.8 seconds and shows as 2:41.8.
std::string formatTimeText(double t, ShortTimes style) {
    if (!std::isfinite(t))
        return "";
    // A negative time that shows as zero gets no sign.
    if (t < 0 && RoundToDecimals(t, 2) != 0)
        return "-" + formatTimeText(-t, style);
    t = std::fabs(t);
    // fmod is exact, so huge times still split into sane minutes and seconds.
    const double rest = std::fmod(t, 3600.0);
    double h = std::round((t - rest) / 3600.0);
    double m = std::floor(rest / 60.0);
    double s = rest - 60.0 * m;
    // The division by 60 can round up to a whole minute, which leaves the seconds slightly
    // negative; one minute is then given back.
    if (s < 0) {
        m -= 1;
        s += 60;
    }
    // Longer times show fewer decimals. These limits must match the pictures chosen below, or the
    // seconds would be rounded to a different place than the one shown.
    const int decimals = t < 59.5 ? (t < 30 ? 2 : 1) : (t < 250 ? 1 : 0);
    s = RoundToDecimals(s, decimals);
    // Without this carry, rounding could show 60 seconds. 119.97 gives 1 minute and 60.0 seconds
    // after rounding, which becomes 2:00.0.
    if (s >= 60) {
        s -= 60;
        m += 1;
        if (m >= 60) {
            m -= 60;
            h += 1;
        }
    }
    if (t < 30)
        return style == ShortTimes::WithSec ? FormatPicture(s, "#0.00") + " Sec"
                                            : FormatPicture(s, "0:00.00");
    if (t < 59.5)
        return style == ShortTimes::WithSec ? FormatPicture(s, "#0.0") + " Sec" : FormatPicture(s, "0:00.0");
    if (t < 250)
        return FormatPicture(m, "#0:") + FormatPicture(s, "00.0");
    // From 3599.5 on, the rounded seconds carry into a full hour, so the limit sits half a second
    // early: 3599.4 shows as 59:59 and 3599.5 as 1:00:00.
    if (t < 3599.5)
        return FormatPicture(m, "#0:") + FormatPicture(s, "00");
    const char* hourPicture = t < 35999.5 ? "0:" : "00:";
    return FormatPicture(h, hourPicture) + FormatPicture(m, "00:") + FormatPicture(s, "00");
}

// Positional or exponent form of the 15-digit value of a positive magnitude, without sign.
std::string shortestDigits(double magnitude, bool zeroBeforePoint) {
    if (magnitude == 0)
        return "0";
    Significant sig = significantDigits(magnitude);
    // Rounding up to 15 digits can leave the double range (the largest double): step back one
    // unit in the last digit so the text reads back as a number.
    double check = 0;
    const std::string probe =
        sig.digits.substr(0, 1) + "." + sig.digits.substr(1) + "e" + std::to_string(sig.exponent);
    if (std::from_chars(probe.data(), probe.data() + probe.size(), check).ec ==
        std::errc::result_out_of_range) {
        // Subtracts one from the digit string, borrowing through trailing zeros. For the largest
        // double the digits 179769313486232 become 179769313486231.
        std::size_t i = sig.digits.size();
        while (i > 0 && sig.digits[i - 1] == '0')
            sig.digits[--i] = '9';
        if (i > 0)
            --sig.digits[i - 1];
    }
    std::string digits = sig.digits;
    digits.erase(digits.find_last_not_of('0') + 1);
    const int exponent = sig.exponent;
    // The exponent form starts at 1E+15 and below 0.0001, so 0.00001 becomes 1E-05, with at least
    // two exponent digits.
    if (exponent >= SignificantCount || exponent < -4) {
        std::string text = digits.substr(0, 1);
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        const int size = std::abs(exponent);
        return text + (exponent < 0 ? "E-" : "E+") + (size < 10 ? "0" : "") + std::to_string(size);
    }
    if (exponent < 0)
        return (zeroBeforePoint ? "0." : ".") + std::string(-exponent - 1, '0') + digits;
    // The stripped digits 12 with exponent 3 need four integer places and are padded to 1200; 125
    // with exponent 1 is split into 12.5.
    const std::size_t integerLength = exponent + 1;
    if (digits.size() <= integerLength)
        return digits + std::string(integerLength - digits.size(), '0');
    return digits.substr(0, integerLength) + "." + digits.substr(integerLength);
}

} // namespace

double ReadNumber(const std::string& text) {
    std::size_t end = 0;
    return readNumberAt(text, end);
}

// Trims both ends down to the first and last digit, colon or point, so "12.5 km" becomes 12.5. A
// leading minus goes too, while characters in the middle stay. The range test works because the
// colon directly follows 9 in ASCII.
std::string CleanTimeText(const std::string& text) {
    auto inTimeSet = [](char c) { return (c >= '0' && c <= ':') || c == '.'; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && !inTimeSet(text[first]))
        ++first;
    while (last > first && !inTimeSet(text[last - 1]))
        --last;
    // Blanks lie outside the time character set, so the loops above trim them too.
    return text.substr(first, last - first);
}

namespace {

// Why a time text has no value: a 16-bit part beyond its range, or a result beyond a double's.
enum class TimeFault { None, MinuteFormMinutes, HoursOrMinutes, NotFinite };

// The seconds are empty exactly when fault is not None.
struct TimeReading {
    std::optional<double> seconds;
    TimeFault fault = TimeFault::None;
};

TimeReading finiteReading(double value) {
    if (!std::isfinite(value))
        return {std::nullopt, TimeFault::NotFinite};
    return {value, TimeFault::None};
}

// Takes the text as seconds, m:ss or h:mm:ss, depending on its colons: 1:02:03 gives 3600 + 120 +
// 3 = 3723. A part without a number counts as 0, and the seconds may exceed 59, so 1:75 is 135.
TimeReading readTime(const std::string& text) {
    const std::size_t n = text.size();
    const std::size_t p = text.find(':');
    if (p == std::string::npos)
        return finiteReading(ReadNumber(text));
    // The second colon is looked for only when at least two characters follow the first.
    const std::size_t k = p + 2 < n ? text.find(':', p + 1) : std::string::npos;
    if (k == std::string::npos) {
        // The largest minute count accepted here is 546, since 60 x 546 = 32760 fits in 16 bits
        // and 60 x 547 = 32820 does not.
        const auto minutes = wholePart16(ReadNumber(text.substr(0, p)));
        // 60 x minutes is a 16-bit product as well.
        if (!minutes || std::abs(*minutes) * 60 > INT16_MAX)
            return {std::nullopt, TimeFault::MinuteFormMinutes};
        return finiteReading(60 * *minutes + ReadNumber(text.substr(p + 1)));
    }
    // With hours present, each part is checked by itself and the sum is formed in doubles, so
    // large hour counts do not hit the 16-bit product limit.
    const auto hours = wholePart16(ReadNumber(text.substr(0, p)));
    const auto minutes = wholePart16(ReadNumber(text.substr(p + 1, k - p - 1)));
    if (!hours || !minutes)
        return {std::nullopt, TimeFault::HoursOrMinutes};
    return finiteReading(3600 * *hours + 60 * *minutes + ReadNumber(text.substr(k + 1)));
}

} // namespace

std::optional<double> ParseTimeText(const std::string& text) {
    return readTime(text).seconds;
}

// Reads the text again through readTime, so the reason agrees with ParseTimeText for the same
// text. A readable time gives an empty reason.
std::string UnreadableTimeReason(const std::string& text) {
    const std::string start = "\"" + text + "\" cannot be read: ";
    switch (readTime(text).fault) {
    case TimeFault::None:
        return "";
    case TimeFault::MinuteFormMinutes:
        return start + "in the m:ss form the minutes must be below 547; type a longer time as h:mm:ss.";
    case TimeFault::HoursOrMinutes:
        return start + "the hours and the minutes must each be below 32768.";
    case TimeFault::NotFinite:
        break;
    }
    return start + "it is too large a number.";
}

// Replaces the caller's text with the trimmed one and sets isTime to 1 or 0 by the presence of a
// colon, even when no value results. A text without digits or colon yields 0, not an empty result.
std::optional<double> ParseValueText(std::string& text, int& isTime) {
    text = CleanTimeText(text);
    if (text.find(':') != std::string::npos) {
        isTime = 1;
        return ParseTimeText(text);
    }
    isTime = 0;
    return finiteOrNone(ReadNumber(text));
}

std::string FormatTime(double seconds) {
    return formatTimeText(seconds, ShortTimes::WithSec);
}

std::string FormatClockTime(double seconds) {
    return formatTimeText(seconds, ShortTimes::AsClock);
}

// Larger values get fewer decimals, and the blanks in the pictures pad the shorter integer parts.
// The limits apply before rounding, so 99.96 still uses one decimal and becomes 100.0 after two
// blanks. Negative values take the last picture.
std::string FormatNumber(double value) {
    if (value >= 100)
        return FormatPicture(value, "###000");
    if (value >= 30)
        return FormatPicture(value, "  00.0");
    if (value >= 10)
        return FormatPicture(value, " 00.00");
    if (value >= 1)
        return FormatPicture(value, "  0.00");
    if (value >= 0.5)
        return FormatPicture(value, " 0.000");
    return FormatPicture(value, "0.0000");
}

// Below 0.8 the value is shown in the smaller unit: 0.5 becomes 500 m or 880 yds. The check for
// finite values comes first, as otherwise the unit would stand alone.
std::string FormatDistance(double value, bool isKm) {
    if (!std::isfinite(value))
        return "";
    if (value < 0.8)
        return FormatNumber(value * (isKm ? 1000 : 1760)) + (isKm ? " m" : " yds");
    return FormatNumber(value) + (isKm ? " km" : " mi");
}

std::string CentreText(const std::string& text, int width) {
    // Signed arithmetic lets the difference go negative for a text wider than width, which is then
    // returned unchanged. Four bytes in a width of 10 get three blanks in front and none behind.
    const long long k = (static_cast<long long>(width) - static_cast<long long>(text.size())) / 2;
    if (k > 0)
        return std::string(static_cast<std::size_t>(k), ' ') + text;
    return text;
}

// A path that is too long loses its beginning, so the end with the file name stays visible. A
// width of zero or less gives an empty text.
std::string JoinPathForDisplay(const std::string& directory, const std::string& fileName, int width) {
    const std::string path = directory + "\\" + fileName;
    const std::size_t keep = static_cast<std::size_t>(std::max(width, 0));
    if (path.size() > keep)
        return path.substr(path.size() - keep);
    return path;
}

// Keeps a blank where the minus would stand and omits the zero before the point: 0.5 becomes "
// .5", where PlainText gives "0.5".
std::string NumberText(double value) {
    if (!std::isfinite(value))
        return "";
    return (value < 0 ? "-" : " ") + shortestDigits(std::fabs(value), false);
}

std::string PlainText(double value) {
    if (!std::isfinite(value))
        return "";
    return (value < 0 ? "-" : "") + shortestDigits(std::fabs(value), true);
}

// In a picture, 0 and # are digit slots and other characters are copied, apart from the first
// point, which splits it. A 0 slot shows a zero when no digit is left for it; a # slot stays
// empty. The fraction slots set the rounding.
std::string FormatPicture(double value, const std::string& picture) {
    if (!std::isfinite(value))
        return "";
    const std::size_t point = picture.find('.');
    const std::string integerPicture = picture.substr(0, point);
    const std::string fractionPicture = point == std::string::npos ? "" : picture.substr(point + 1);
    const int decimals =
        static_cast<int>(std::count_if(fractionPicture.begin(), fractionPicture.end(), isSlot));
    const Fixed fixed = roundFixed(std::fabs(value), decimals);
    // A value that rounds to zero loses its sign, so -0.001 in the picture 0.00 shows as 0.00.
    const bool negative = value < 0 && !fixed.isZero();

    // Integer digits fill the slots from the right; the leftmost slot takes all that remain.
    const std::size_t leftmostSlot = integerPicture.find_first_of("0#");
    std::vector<std::string> pieces(integerPicture.size());
    std::string remaining = fixed.integer;
    // In #0 the number 1234 puts 4 in the right slot and 123 in the left one, so a short picture
    // cuts off no digits.
    for (std::size_t i = integerPicture.size(); i-- > 0;) {
        const char c = integerPicture[i];
        if (!isSlot(c)) {
            pieces[i] = c;
        } else if (i == leftmostSlot) {
            pieces[i] = remaining.empty() ? (c == '0' ? "0" : "") : remaining;
            remaining.clear();
        } else if (!remaining.empty()) {
            pieces[i] = remaining.back();
            remaining.pop_back();
        } else if (c == '0') {
            pieces[i] = "0";
        }
    }
    std::string result;
    bool signPlaced = !negative;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The minus goes directly before the first slot that shows something, after any leading
        // blanks: -5 in " 00.00" becomes " -05.00".
        if (!signPlaced && isSlot(integerPicture[i]) && !pieces[i].empty()) {
            result += '-';
            signPlaced = true;
        }
        result += pieces[i];
    }
    if (point == std::string::npos)
        return signPlaced ? result : "-" + result;
    // No integer slot has shown a digit, as with -0.5 in the picture #.0, so the minus goes before
    // the point.
    if (!signPlaced)
        result += '-';
    result += '.';

    // Fraction digits fill the slots from the left; a "#" slot is left out when it and every
    // digit after it are zero.
    std::size_t next = 0;
    for (const char c : fractionPicture) {
        if (!isSlot(c)) {
            result += c;
            continue;
        }
        const bool trailingZeros = fixed.fraction.find_first_not_of('0', next) == std::string::npos;
        if (c == '0' || !trailingZeros)
            result += fixed.fraction[next];
        // Advances even when a # slot was left out, so each slot keeps its own decimal place.
        ++next;
    }
    return result;
}

// Rounds through the same decimal digits as FormatPicture, so a value rounded here, such as the
// seconds of a time, shows the same digits there.
double RoundToDecimals(double value, int decimals) {
    // From 1E+15 up a double holds no fraction worth rounding.
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return value;
    const Fixed fixed = roundFixed(std::fabs(value), decimals);
    // The added zeros keep digits on both sides of the point when either part is empty; they do
    // not change the value.
    const std::string text = (fixed.integer.empty() ? "0" : fixed.integer) + "." + fixed.fraction + "0";
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return value < 0 ? -result : result;
}

} // namespace pace

// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary text to the readers of the pace engine and formats what they read, checking
// that nothing crashes or hangs and that the texts read back to the values they show.
#include "pace/TimeText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Aborts instead of returning, so a broken property ends the run as a crash with its text on
// stderr.
void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

// ':' directly follows '9' in ASCII, so the one range covers the digits and the colon.
bool inTimeSet(char c) {
    return (c >= '0' && c <= ':') || c == '.';
}

// Every field after the first colon of a time text is below 60.
void checkTimeFields(const std::string& text) {
    // The part before the first colon has no upper limit here, so "75:30" passes on its 30 alone.
    std::size_t colon = text.find(':');
    while (colon != std::string::npos) {
        // The rest is passed on uncut: for "1:02:03" ReadNumber gets "02:03", then "03".
        check(pace::ReadNumber(text.substr(colon + 1)) < 60, "minutes or seconds below 60");
        colon = text.find(':', colon + 1);
    }
}

void checkNumberText(double value) {
    const std::string number = pace::NumberText(value);
    const std::string plain = pace::PlainText(value);
    if (!std::isfinite(value)) {
        // The return also keeps the sign check below from looking at an empty text.
        check(number.empty() && plain.empty(), "no number text for non-finite values");
        return;
    }
    // Negative zero is not below 0, so it must show a blank here, not a minus.
    check(number[0] == (value < 0 ? '-' : ' '), "number text starts with its sign column");
    // 15 significant digits; subnormals hold fewer, so only their absolute error is bounded.
    const double tolerance = std::fabs(value) < DBL_MIN ? DBL_MIN : std::fabs(value) * 1e-14;
    // The allowed error is relative: 1e-11 for a value of 1000.
    check(std::fabs(pace::ReadNumber(number) - value) <= tolerance, "number text reads back");
    check(std::fabs(pace::ReadNumber(plain) - value) <= tolerance, "plain text reads back");
}

void formatValue(double value) {
    checkNumberText(value);
    const std::string time = pace::FormatTime(value);
    const std::string clock = pace::FormatClockTime(value);
    // Comparing with != passes when just one side holds: finite with a text, or non-finite without
    // one.
    check(std::isfinite(value) != time.empty(), "a time text exactly for finite values");
    if (std::isfinite(value) && value >= 0) {
        check(time.find('-') == std::string::npos && clock.find('-') == std::string::npos, "no sign");
        checkTimeFields(time);
        checkTimeFields(clock);
    }
    const std::string number = pace::FormatNumber(value);
    if (std::isfinite(value)) {
        const std::size_t point = number.find('.');
        // The text's own decimals set the allowed error: "12.34" has two, so it may be off by half
        // of 0.01, plus a little for floating-point error.
        const int decimals = point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1);
        const double tolerance = 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(value) * 1e-14;
        // Near the largest double the 15 shown digits lie beyond the double range.
        const double shown = pace::ReadNumber(number);
        check((std::isinf(shown) && std::fabs(value) > 1.797e308) || std::fabs(shown - value) <= tolerance,
              "number shows its value");
    }
    // The results are dropped; these two calls only look for crashes and hangs.
    pace::FormatDistance(value, true);
    pace::FormatDistance(value, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::string cleaned = pace::CleanTimeText(text);
    check(text.find(cleaned) != std::string::npos, "cleaned text is part of the text");
    // The empty test comes first because front() and back() are undefined on an empty string.
    check(cleaned.empty() || (inTimeSet(cleaned.front()) && inTimeSet(cleaned.back())), "cleaned ends");
    check(pace::CleanTimeText(cleaned) == cleaned, "cleaning twice changes nothing");

    formatValue(pace::ReadNumber(text));
    if (const auto seconds = pace::ParseTimeText(text)) {
        check(std::isfinite(*seconds), "parsed times are finite");
        formatValue(*seconds);
    }
    // ParseValueText rewrites its argument, so it gets a copy and `text` stays whole for the
    // checks below.
    std::string value = text;
    // -1 is neither accepted answer, so a call that leaves isTime unset fails the check whatever
    // the text.
    int isTime = -1;
    const auto parsed = pace::ParseValueText(value, isTime);
    check(value == cleaned, "value text is replaced by its cleaned form");
    check(isTime == (cleaned.find(':') != std::string::npos ? 1 : 0), "isTime follows the colon");
    if (parsed)
        formatValue(*parsed);

    // Raw bytes reach NaN, infinities and subnormals directly. The size test also keeps substr(8,
    // 64) from throwing; at exactly 8 bytes it gives an empty picture.
    if (size >= 8) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        formatValue(raw);
        pace::FormatPicture(raw, text.substr(8, 64));
    }
    // The signed byte gives widths from -128 to 127, so negative ones are tried too.
    const int width = size > 0 ? static_cast<std::int8_t>(data[0]) : 0;
    const std::string centred = pace::CentreText(text, width);
    check(centred.size() >= text.size(), "centring never cuts");
    const std::string joined = pace::JoinPathForDisplay(text, cleaned, width);
    const std::size_t pathLength = text.size() + 1 + cleaned.size();
    // Width is raised to 0 before the cast, since a negative one would turn into a huge size. With
    // 5 and 3 characters the path is 9 long: width 6 expects 6, width 20 expects 9, width -1
    // expects none.
    check(joined.size() == std::min(pathLength, static_cast<std::size_t>(std::max(width, 0))),
          "path cut to width");
    return 0;
}

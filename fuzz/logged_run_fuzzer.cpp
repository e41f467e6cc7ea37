// SPDX-License-Identifier: GPL-3.0-or-later
// The run log's line reader, as the totals and the import read the log back. Properties: every
// line of the input is read without failing, and a run it gives has a date from 1980 to 2079,
// a positive finite time and distance; a line the program itself writes for a run (date, time,
// distance and the rest of the columns) reads back as that run, to the digits the log shows.
//
// Input: bytes 0-3 the time (up to 100 hours, in tenths of seconds), 4-7 the distance (up to
// 1,000 km, in metres), 8-9 the day (from 1 January 1980), then the lines to read.
#include "installer_fuzz_check.h"

#include "analysis/LoggedRuns.h"
#include "logformat/LogLine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

std::uint32_t number(const std::uint8_t* data, std::size_t bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        value = value << 8 | data[i];
    return value;
}

void checkRun(const analysis::LoggedRun& run) {
    INSTALLER_CHECK(run.date.isValid() && run.date.year() >= 1980 && run.date.year() <= 2079);
    INSTALLER_CHECK(std::isfinite(run.seconds) && run.seconds > 0);
    INSTALLER_CHECK(std::isfinite(run.kilometres) && run.kilometres > 0);
}

void checkRoundTrip(const std::uint8_t* data) {
    const double seconds = 1 + number(data, 4) % 3600000 / 10.0;
    const double kilometres = 0.1 + number(data + 4, 4) % 1000000 / 1000.0;
    const QDate date = QDate(1980, 1, 1).addDays(number(data + 8, 2) % 36500);
    const QByteArray line = logformat::FormatLogLine(settings::LogSettings{}, seconds, kilometres, date);
    const std::optional<analysis::LoggedRun> run =
        analysis::ReadLoggedRun(std::string_view(line.constData(), line.size()));
    INSTALLER_CHECK(run.has_value());
    checkRun(*run);
    INSTALLER_CHECK(run->date == date);
    // The log shows about three significant digits ("265 km" for 265.453): the run comes back
    // to that precision.
    INSTALLER_CHECK(std::abs(run->seconds - seconds) <= std::max(1.0, seconds * 0.005));
    INSTALLER_CHECK(std::abs(run->kilometres - kilometres) <= std::max(0.0006, kilometres * 0.005));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10)
        return 0;
    checkRoundTrip(data);
    std::string_view text(reinterpret_cast<const char*>(data) + 10, size - 10);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (const std::optional<analysis::LoggedRun> run = analysis::ReadLoggedRun(line))
            checkRun(*run);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The run-log search over any bytes: the line scanner (literal search over the block first)
// must hand over exactly the lines a plain line-by-line test accepts, the field splitter must
// agree with a plain split, and reading any field as a value must not fail.
//
// Input: byte 0 picks the case rule and the field (0-15), then the search string up to the
// first LF, then the log.

#include "logformat/FieldSplitter.h"
#include "logformat/FieldValue.h"
#include "logformat/LineScanner.h"
#include "search/LineMatcher.h"
#include "search/SearchEngine.h"

#include "PlainSearch.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void check(bool condition, const char* text) {
    if (!condition) {
        std::fprintf(stderr, "failed: %s\n", text);
        std::abort();
    }
}

QString logPath() {
    static const QString path = [] {
        static char name[] = "/tmp/search-fuzz-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        std::atexit([] { unlink(name); }); // the scanner reads a file: one per run, removed at the end
        return QString::fromLocal8Bit(name);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const bool ignoreCase = data[0] & 0x10;
    const int field = data[0] & 0x0f;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t newline = rest.find('\n');
    const std::string searchString = rest.substr(0, newline);
    const std::string log = newline == std::string::npos ? std::string() : rest.substr(newline + 1);

    const search::SearchPattern pattern = search::SearchPattern::parse(searchString);
    const search::LineMatcher matcher(
        pattern, ignoreCase ? search::CaseRule::Insensitive : search::CaseRule::Sensitive, field);
    QFile file(logPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(log.data(), qint64(log.size()));
    file.close();

    std::vector<std::string> scanned;
    check(!logformat::ScanLines(logPath(), &matcher,
                                [&](std::string_view line) { scanned.emplace_back(line); }),
          "the log can be read");
    std::vector<std::string> expected;
    logformat::FieldSplitter splitter;
    for (const std::string& line : plainsearch::lines(log)) {
        splitter.setLine(line);
        for (int n = 0; n <= field + 1; ++n) {
            check(splitter.field(n) == plainsearch::field(line, n), "fields split at TAB");
            bool isTime = false;
            logformat::ReadFieldValue(splitter.field(n), isTime);
        }
        if (plainsearch::matches(pattern, plainsearch::field(line, field), ignoreCase))
            expected.push_back(line);
    }
    check(scanned == expected, "the scanner lists the lines a plain test accepts");
    return 0;
}

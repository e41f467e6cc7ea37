// The run-log search over any bytes: the line scanner (literal search over the block first)
// must hand over exactly the lines a plain line-by-line test accepts, the field splitter must
// agree with a plain split, and reading any field as a value must not fail.
//
// Input: byte 0 picks the case rule and the field (0-15), then the search string up to the
// first LF, then the log.

#include "search/FieldSplitter.h"
#include "search/LineMatcher.h"
#include "search/LineScanner.h"
#include "search/SearchEngine.h"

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

std::vector<std::string> plainLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::string plainField(const std::string& line, int n) {
    if (n == 0)
        return line;
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) {
        start = line.find('\t', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    return line.substr(start, line.find('\t', start) - start);
}

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return text;
}

bool plainOccurs(const std::string& part, const std::string& field, bool ignoreCase) {
    return ignoreCase ? lower(field).find(lower(part)) != std::string::npos
                      : field.find(part) != std::string::npos;
}

bool plainMatch(const search::SearchPattern& p, const std::string& field, bool ignoreCase) {
    const bool left = plainOccurs(p.left, field, ignoreCase);
    const bool right = plainOccurs(p.right, field, ignoreCase);
    switch (p.mode) {
    case search::MatchMode::Simple:
        return left;
    case search::MatchMode::And:
        return left && right;
    case search::MatchMode::Or:
        return left || right;
    }
    return false;
}

QString logPath() {
    static const QString path = [] {
        char name[] = "/tmp/search-fuzz-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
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
    check(!search::ScanLines(logPath(), &matcher, [&](std::string_view line) { scanned.emplace_back(line); }),
          "the log can be read");
    std::vector<std::string> expected;
    search::FieldSplitter splitter;
    for (const std::string& line : plainLines(log)) {
        splitter.setLine(line);
        for (int n = 0; n <= field + 1; ++n) {
            check(splitter.field(n) == plainField(line, n), "fields split at TAB");
            bool isTime = false;
            search::ReadFieldValue(splitter.field(n), isTime);
        }
        if (plainMatch(pattern, plainField(line, field), ignoreCase))
            expected.push_back(line);
    }
    check(scanned == expected, "the scanner lists the lines a plain test accepts");
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "logformat/LineScanner.h"
#include "PlainSearch.h"
#include "support/NonRegularFiles.h"
#include "support/TempDriveRoot.h"

#include <QDir>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using search::CaseRule;
using search::LineMatcher;
using search::SearchPattern;

class LineScannerTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    QString path = root.root() + QStringLiteral("/log.txt");

    std::vector<std::string> scan(const std::string& text, const LineMatcher* matcher) {
        testsupport::writeAll(path, QByteArray::fromStdString(text));
        std::vector<std::string> lines;
        EXPECT_EQ(
            logformat::ScanLines(path, matcher, [&](std::string_view line) { lines.emplace_back(line); }),
            std::nullopt);
        // The log is only read.
        EXPECT_EQ(testsupport::readAll(path).toStdString(), text);
        return lines;
    }

    // What the plain rules accept: every line, or those whose field holds the pattern.
    static std::vector<std::string> expected(const std::string& text, const char* search = nullptr,
                                             bool ignoreCase = false, int field = 0) {
        std::vector<std::string> lines;
        for (const std::string& line : plainsearch::lines(text))
            if (!search || plainsearch::matches(SearchPattern::parse(search), plainsearch::field(line, field),
                                                ignoreCase))
                lines.push_back(line);
        return lines;
    }
};

TEST_F(LineScannerTest, EveryKindOfLineEndAndDamagedBytes) {
    const std::string rows[] = {
        "",
        "rain",
        "rain\r\nsun\r\nrain and sun\r\n",
        "rain\nsun\nrain\n",
        "rain\rsun\rrain",
        "\r\n\r\n\n\r\r",
        std::string("ra\0in\r\nr\xff\xfein\r\nrain\0\r\n", 22),
        "\xc3(\t\xa0\xa1rain\tsun\r\n",
    };
    const LineMatcher rain(SearchPattern::parse("rain"), CaseRule::Insensitive, 0);
    const LineMatcher all(SearchPattern::parse("rain||"), CaseRule::Sensitive, 0);
    for (const std::string& text : rows) {
        EXPECT_EQ(scan(text, nullptr), expected(text));
        EXPECT_EQ(scan(text, &rain), expected(text, "rain", true));
        EXPECT_EQ(scan(text, &all), expected(text));
    }
}

// A UTF-8 BOM before the first line is no part of it, with or without a filter; the same bytes
// anywhere else, or a part of them, are the line's.
TEST_F(LineScannerTest, ABomBeforeTheFirstLineIsNoPartOfIt) {
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } rows[] = {
        {"\xEF\xBB\xBFrain\r\nsun\r\n", {"rain", "sun"}},
        {"\xEF\xBB\xBF\r\nrain", {"", "rain"}},
        {"\xEF\xBB\xBF", {}},
        {"\xEF\xBB", {"\xEF\xBB"}},
        {"\xEF\xBB\xBF\xEF\xBB\xBFrain", {"\xEF\xBB\xBFrain"}},
        {"rain\r\n\xEF\xBB\xBFrain", {"rain", "\xEF\xBB\xBFrain"}},
    };
    const LineMatcher all(SearchPattern::parse("rain||"), CaseRule::Sensitive, 0);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(scan(row.text, nullptr), row.lines);
        EXPECT_EQ(scan(row.text, &all), row.lines);
    }
    const LineMatcher atStart(SearchPattern::parse("rain"), CaseRule::Sensitive, 1);
    EXPECT_EQ(scan("\xEF\xBB\xBFrain\tsun\r\n", &atStart), std::vector<std::string>{"rain\tsun"});
}

// Lines of a megabyte, and line breaks (a CR LF split among them) at every place around the
// reader's block bounds.
TEST_F(LineScannerTest, LongLinesAndBlockBounds) {
    const std::string longLine = std::string(1 << 20, 'x') + "rain" + std::string(1000, 'y');
    std::string text = longLine + "\r\n" + longLine + "\r" + "short rain\n" + longLine;
    const LineMatcher rain(SearchPattern::parse("rain"), CaseRule::Sensitive, 0);
    EXPECT_EQ(scan(text, &rain), expected(text, "rain"));

    const LineMatcher sun(SearchPattern::parse("sun"), CaseRule::Sensitive, 0);
    for (std::size_t shift = 256 * 1024 - 4; shift <= 256 * 1024 + 2; ++shift) {
        std::string shifted = std::string(shift, 'a') + "\r\nsun\r\n\r\nsun";
        EXPECT_EQ(scan(shifted, &sun), expected(shifted, "sun")) << shift;
        EXPECT_EQ(scan(shifted, nullptr), expected(shifted)) << shift;
    }
}

TEST_F(LineScannerTest, AgreesWithThePlainRuleOnRandomLogs) {
    std::mt19937 random(11);
    // Single bytes of "é" and "É" too, so that text beyond ASCII (and broken UTF-8) turns up.
    const std::string alphabet = "ab\t\r\n rAin\xc3\xa9\x89";
    const char* const searches[] = {
        "rain", "a&&b", "b||ai", "\tb", "in&&", "\xc3\xa9", "a\xc3\x89||n\xc3\xa9"};
    for (int round = 0; round < 200; ++round) {
        std::string text(random() % 400, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        for (const char* s : searches)
            for (int field = 0; field < 3; ++field) {
                const LineMatcher matcher(SearchPattern::parse(s), CaseRule::Insensitive, field);
                EXPECT_EQ(scan(text, &matcher), expected(text, s, true, field)) << s << " field " << field;
            }
    }
}

TEST_F(LineScannerTest, AMissingFileGivesTheReason) {
    const auto failure =
        logformat::ScanLines(root.root() + QStringLiteral("/none.txt"), nullptr, [](std::string_view) {});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, QStringLiteral("No such file or directory"));
}

// The searches, totals and fits all read the log here: in its place a FIFO (whose open would
// wait for a writer), a device (which never ends) or a folder is refused at once.
TEST_F(LineScannerTest, OnlyARegularFileIsRead) {
    const QList<testsupport::NonRegularFile> logs =
        testsupport::MakeNonRegularFiles(root.root(), QStringLiteral(".txt"));
    ASSERT_FALSE(logs.isEmpty());
    for (const auto& [log, reason] : logs) {
        int lines = 0;
        const auto failure = testsupport::CallOnFifo(logs.front().path, [&] {
            return logformat::ScanLines(log, nullptr, [&lines](std::string_view) { ++lines; });
        });
        ASSERT_TRUE(failure.has_value()) << log.toStdString();
        EXPECT_EQ(*failure, reason) << log.toStdString();
        EXPECT_EQ(lines, 0);
    }
}

} // namespace

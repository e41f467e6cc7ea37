// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/LineMatcher.h"
#include "logformat/FieldSplitter.h"
#include "search/LiteralFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

using search::CaseRule;
using search::LineMatcher;
using search::SearchPattern;

TEST(FieldSplitterTest, FieldZeroIsTheLineAndMissingFieldsAreEmpty) {
    logformat::FieldSplitter splitter;
    splitter.setLine("20-Dec-95\t26:58\t\t10 km");
    EXPECT_EQ(splitter.field(0), "20-Dec-95\t26:58\t\t10 km");
    EXPECT_EQ(splitter.field(1), "20-Dec-95");
    EXPECT_EQ(splitter.field(2), "26:58");
    EXPECT_EQ(splitter.field(3), "");
    EXPECT_EQ(splitter.field(4), "10 km");
    EXPECT_EQ(splitter.field(5), "");
    EXPECT_EQ(splitter.field(32767), "");
    EXPECT_EQ(splitter.field(-3), "");
}

TEST(SearchPatternTest, SplitsAtTheEarliestOperatorAndOrWins) {
    struct Row {
        const char* text;
        search::MatchMode mode;
        const char* left;
        const char* right;
    };
    const Row rows[] = {
        {"rain", search::MatchMode::Simple, "rain", ""},
        {"rain && sun", search::MatchMode::And, "rain ", " sun"},
        {"a&&b&&c", search::MatchMode::And, "a", "b&&c"},
        {"a&&b||c", search::MatchMode::Or, "a&&b", "c"},
        {"a||b&&c", search::MatchMode::Or, "a", "b&&c"},
        {"rain||", search::MatchMode::Or, "rain", ""},
    };
    for (const Row& row : rows) {
        const SearchPattern p = SearchPattern::parse(row.text);
        EXPECT_EQ(p.mode, row.mode) << row.text;
        EXPECT_EQ(p.left, row.left) << row.text;
        EXPECT_EQ(p.right, row.right) << row.text;
    }
}

TEST(LineMatcherTest, MatchesTheFieldUnderTheCaseRule) {
    struct Row {
        const char* search;
        CaseRule rule;
        int field;
        const char* line;
        bool matches;
    };
    const Row rows[] = {
        // Blanks next to an operator belong to the parts.
        {"rain && sun", CaseRule::Sensitive, 0, "rainy sun", false},
        {"rain && sun", CaseRule::Sensitive, 0, "rain and sun", true},
        {"rain && sun", CaseRule::Sensitive, 0, "rainy, sunny", false},
        {"rain&&sun", CaseRule::Sensitive, 0, "rainy, sunny", true},
        {"rain&&sun", CaseRule::Sensitive, 0, "sunny then rain", true},
        {"rain&&sun", CaseRule::Sensitive, 0, "rain only", false},
        // An OR of "a&&b" (literally) and "c".
        {"a&&b||c", CaseRule::Sensitive, 0, "a&&b", true},
        {"a&&b||c", CaseRule::Sensitive, 0, "a and b", false},
        {"a&&b||c", CaseRule::Sensitive, 0, "just c", true},
        // A trailing OR leaves an empty part that every line holds.
        {"rain||", CaseRule::Sensitive, 0, "dry", true},
        {"rain||", CaseRule::Sensitive, 0, "", true},
        // A restrict column beyond the line's fields looks at an empty field.
        {"rain", CaseRule::Sensitive, 2, "rain", false},
        {"rain||", CaseRule::Sensitive, 2, "dry", true},
        {"sun", CaseRule::Sensitive, 2, "rain\tsun", true},
        {"rain", CaseRule::Sensitive, 2, "rain\tsun", false},
        {"RAIN", CaseRule::Insensitive, 0, "light rain, but nice", true},
        {"RAIN", CaseRule::Sensitive, 0, "light rain, but nice", false},
        {"rain", CaseRule::Insensitive, 0, "HEAVY RAIN", true},
        // "@" is not "`", nor "[" "{", although they differ in the case bit only.
        {"@", CaseRule::Insensitive, 0, "`", false},
        {"[x]", CaseRule::Insensitive, 0, "{X}", false},
        // Letters beyond ASCII fold too, as UTF-8 text; bytes compare exactly with case.
        {"\xc3\x9c"
         "BUNG",
         CaseRule::Insensitive, 0,
         "\xc3\xbc"
         "bung am Berg",
         true},
        {"\xc3\x9c"
         "BUNG",
         CaseRule::Sensitive, 0,
         "\xc3\xbc"
         "bung am Berg",
         false},
        {"\xc3\xa9", CaseRule::Insensitive, 2, "x\tCAF\xc3\x89", true},
        {"\xc3\xa9", CaseRule::Insensitive, 1, "x\tCAF\xc3\x89", false},
        {"\xc3\xa9t\xc3\xa9&&rain", CaseRule::Insensitive, 0, "\xc3\x89T\xc3\x89 RAIN", true},
        // KELVIN SIGN folds to "k": the ASCII letters around it are no literal to look for.
        {"\xc3\xa9kilo", CaseRule::Insensitive, 0, "\xc3\x89\xe2\x84\xaaILO", true},
    };
    for (const Row& row : rows) {
        const LineMatcher matcher(SearchPattern::parse(row.search), row.rule, row.field);
        EXPECT_EQ(matcher.matchesLine(row.line), row.matches) << row.search << " in " << row.line;
    }
}

TEST(LineMatcherTest, EveryLineIsTestedOnlyWhenNoLiteralCanBeNamed) {
    auto every = [](const char* search) {
        return LineMatcher(SearchPattern::parse(search), CaseRule::Insensitive, 0).testsEveryLine();
    };
    EXPECT_TRUE(every("rain||"));
    EXPECT_TRUE(every("||rain"));
    EXPECT_TRUE(every("&&"));
    EXPECT_FALSE(every("rain"));
    EXPECT_FALSE(every("&&rain"));
    EXPECT_FALSE(every("a||b"));
    EXPECT_TRUE(every("\xc3\xa9")); // "é" alone: no ASCII to look for
    EXPECT_FALSE(every("caf\xc3\xa9"));
}

// The vector search against a plain one over random text, needles of every length and
// position, both case rules, and haystacks of every size around the vector widths.
TEST(LiteralFinderTest, FindsWhatAPlainSearchFinds) {
    std::mt19937 random(7);
    const std::string alphabet = "aAbB \t:.\r\n\0xyz";
    auto randomText = [&](std::size_t size) {
        std::string text(size, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        return text;
    };
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = char(c + 32);
        return s;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::string hay = randomText(random() % 100);
        const std::string needle = randomText(1 + random() % 4);
        const std::size_t from = hay.empty() ? 0 : random() % (hay.size() + 1);
        for (const CaseRule rule : {CaseRule::Sensitive, CaseRule::Insensitive}) {
            const search::LiteralFinder finder(needle, rule);
            const std::string h = rule == CaseRule::Insensitive ? lower(hay) : hay;
            const std::string n = rule == CaseRule::Insensitive ? lower(needle) : needle;
            EXPECT_EQ(finder.find(hay, from), h.find(n, from)) << "round " << round;
        }
    }
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

namespace {

// Checks the text forms that settings entries are built from. Number text puts a blank where a
// minus sign would stand and drops the zero before the decimal point, so 0.05 becomes " .05". A
// numbered key is its prefix followed by such text, which is where the blank in "CourseEntry 1"
// comes from.
TEST(NumberTextTest, WritesTheSettingsFileForms) {
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {3, " 3"}, {-1, "-1"}, {0, " 0"}, {0.05, " .05"}, {1618.38, " 1618.38"}, {42.1648128, " 42.1648128"}};
    for (const Row& row : rows)
        EXPECT_EQ(settings::formatSettingNumber(row.value), QString::fromLatin1(row.text)) << row.value;
}

TEST(EntryFieldsTest, SplitsOnTheSeparatorAndToleratesDamage) {
    struct Row {
        const char* value;
        QStringList fields;
    };
    const Row rows[] = {
        {"10k|!klv!| 10|!klv!|", {"10k", " 10"}},
        {"|!klv!||!klv!|", {"", ""}},
        {"10k|!klv!| 10", {"10k", " 10"}}, // closing separator lost by hand editing
        {"garbage", {"garbage", ""}},      // no separator at all
        {"", {"", ""}},
        {"a|!klv!|b|!klv!|c|!klv!|", {"a", "b"}}, // extra fields are ignored
        {"a|!klv|b|!klv!|", {"a|!klv|b", ""}},    // a broken separator is text
    };
    // The 2 fixes the size of the result: a missing field comes back as an empty string and a
    // third one is dropped.
    for (const Row& row : rows)
        EXPECT_EQ(settings::splitFields(QString::fromLatin1(row.value), 2), row.fields) << row.value;
}

TEST(EntryFieldsTest, JoinEndsEveryFieldWithTheSeparator) {
    EXPECT_EQ(settings::joinFields({"100 km", " 100"}), QStringLiteral("100 km|!klv!| 100|!klv!|"));
}

TEST(EntryKeyTest, CarriesTheBlankOfNumberText) {
    EXPECT_EQ(settings::entryKey(QStringLiteral("CourseEntry"), 1), QStringLiteral("CourseEntry 1"));
    EXPECT_EQ(settings::entryKey(QStringLiteral("TimeGridEntry"), 12), QStringLiteral("TimeGridEntry 12"));
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ValueList.h"

#include "support/TempDriveRoot.h"

#include <gtest/gtest.h>

namespace {

using settings::ListKind;
using settings::SettingsFile;
using settings::ValueList;

// Checks lists of named values, first the sort on its own and then saving and loading through an
// INI file. The sort leaves the values where they are and fills an order array that tells in which
// sequence to read them; both arrays count from 1. On loading, the stored count decides how many
// entries are looked up, and an entry whose key is not found takes the default "100 km" with the
// value 100.
TEST(SortByValueTest, SelectionSortOfTheOrderArray) {
    struct Row {
        std::vector<double> values; // 1-based, [0] unused
        std::vector<int> order;     // expected order[1..n]
    };
    // In the last row the values are 2, 1, 2, 1. The first pass swaps positions 1 and 2 of the
    // order, giving 2, 1, 3, 4. The second swaps positions 2 and 4, giving 2, 4, 3, 1, and the
    // third finds nothing smaller.
    const Row rows[] = {
        {{0}, {}},
        {{0, 5}, {1}},
        {{0, 3, 1, 2}, {2, 3, 1}},
        {{0, 1, 2, 3}, {1, 2, 3}},
        // Ties: the first pass swaps position 1 (a 5) with the 1 at position 3, so the 5 that
        // stood first ends up behind the 5 that stood second.
        {{0, 5, 5, 1}, {3, 2, 1}},
        {{0, 2, 1, 2, 1}, {2, 4, 3, 1}},
    };
    for (const Row& row : rows) {
        std::vector<int> order;
        const int n = int(row.values.size()) - 1;
        settings::SortByValue(n, row.values, order);
        // Skips the unused order[0]. With n = 0 the sort must still leave that one element, or
        // begin() + 1 would lie past the end.
        EXPECT_EQ(std::vector<int>(order.begin() + 1, order.end()), row.order) << "n=" << n;
    }
}

class ValueListFileTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    QString iniPath = root.driveC() + QStringLiteral("/WINDOWS/KALVORA3.INI");
    SettingsFile file{iniPath};

    QByteArray ini() const { return testsupport::readAll(iniPath); }
};

TEST_F(ValueListFileTest, SavesInValueOrderAndLoadsBack) {
    // Added as 10, 5 and 42.1648128, so numbering by order of adding would not pass the checks
    // below.
    ValueList list;
    list.append({QStringLiteral("10k"), 10});
    list.append({QStringLiteral("5k"), 5});
    list.append({QStringLiteral("Marathon"), 42.1648128});
    ASSERT_FALSE(settings::SaveCourses(file, list));

    const QByteArray bytes = ini();
    EXPECT_TRUE(bytes.contains("[Standard Courses]\r\n"));
    EXPECT_TRUE(bytes.contains("Number Defined Courses= 3\r\n"));
    EXPECT_TRUE(bytes.contains("CourseEntry 1=5k|!klv!| 5|!klv!|\r\n"));
    EXPECT_TRUE(bytes.contains("CourseEntry 2=10k|!klv!| 10|!klv!|\r\n"));
    EXPECT_TRUE(bytes.contains("CourseEntry 3=Marathon|!klv!| 42.1648128|!klv!|\r\n"));

    const ValueList loaded = settings::LoadCourses(file);
    ASSERT_EQ(loaded.count(), 3);
    EXPECT_EQ(loaded.names(), QStringList({"5k", "10k", "Marathon"}));
    EXPECT_DOUBLE_EQ(loaded.at(3).value, 42.1648128);
}

TEST_F(ValueListFileTest, ShortenedListLeavesTheOldEntryUnread) {
    ValueList list;
    for (int i = 1; i <= 3; ++i)
        list.append({QStringLiteral("T%1").arg(i), double(i * 60)});
    ASSERT_FALSE(settings::SaveTimeGrid(file, list));
    list.removeAt(3);
    ASSERT_FALSE(settings::SaveTimeGrid(file, list));

    // Saving the shorter list lowers the count but does not erase entry 3; the count of 2 keeps
    // loading away from it.
    EXPECT_TRUE(ini().contains("TimeGridEntry 3=T3|!klv!| 180|!klv!|"));
    EXPECT_EQ(settings::LoadTimeGrid(file).count(), 2);
}

TEST_F(ValueListFileTest, DamagedFilesLoadWhatTheyCan) {
    struct Row {
        const char* name;
        QByteArray body;
        QStringList names;
        std::vector<double> values;
    };
    const QByteArray longName(10000, 'x');
    // A count that is negative or not a number gives an empty list, and an entry without a second
    // field gets the value 0.
    const Row rows[] = {
        {"key without blank is not found",
         "[Distance Grid]\r\nNumber Distance Table Entries=1\r\nDistanceGridEntry1=5k|!klv!|5|!klv!|\r\n",
         {"100 km"},
         {100}},
        {"missing separators read as name and zero",
         "[Distance Grid]\r\nNumber Distance Table Entries= 2\r\nDistanceGridEntry 1=garbage\r\n"
         "DistanceGridEntry 2=5k|!klv!| 5\r\n",
         {"garbage", "5k"},
         {0, 5}},
        {"negative count", "[Distance Grid]\r\nNumber Distance Table Entries=-7\r\n", {}, {}},
        {"count not a number", "[Distance Grid]\r\nNumber Distance Table Entries=lots\r\n", {}, {}},
        {"10,000-character value is cut to 499",
         "[Distance Grid]\r\nNumber Distance Table Entries=1\r\nDistanceGridEntry 1=" + longName + "\r\n",
         {QString(499, QLatin1Char('x'))},
         {0}},
    };
    for (const Row& row : rows) {
        testsupport::writeAll(iniPath, row.body);
        const ValueList list = settings::LoadDistanceGrid(file);
        EXPECT_EQ(list.names(), row.names) << row.name;
        // The name check above does not stop the test when it fails, so the shorter of the two
        // lengths bounds the loop and keeps both indexes valid.
        for (int i = 0; i < std::min<int>(list.count(), int(row.values.size())); ++i)
            EXPECT_DOUBLE_EQ(list.at(i + 1).value, row.values[i]) << row.name;
    }
}

TEST_F(ValueListFileTest, CountFarAboveTheLimitLoadsAtMostFifty) {
    testsupport::writeAll(iniPath, "[Time Grid]\r\nNumber Time Table Entries=30000\r\n");
    const ValueList list = settings::LoadTimeGrid(file);
    EXPECT_EQ(list.count(), settings::MaxEntries);
    EXPECT_TRUE(list.isFull());
    EXPECT_EQ(list.at(1).name, QStringLiteral("100 km")); // the default entry fills the gaps
}

} // namespace

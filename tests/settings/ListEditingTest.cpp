// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ListEditing.h"

#include "support/TempDriveRoot.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using settings::ListEdit;
using settings::ListKind;
using settings::ValueList;

// Checks adding to and removing from the three stored lists by looking at the messages returned,
// the list in memory and the bytes of the settings file. A test usually saves its entries and
// loads them back first, so that memory and file agree, then makes an edit and compares both
// sides. An edit reports three separate things: the messages of a refusal, whether the list
// changed, and a save failure. Positions in a list count from 1, while the row given to a removal
// counts from 0, with -1 for no selection.
const QString CoursesFull = QStringLiteral("OVER MAXIMUM: A maximum of 50 distances can be defined");
const QString CourseDistance = QStringLiteral("INVALID ENTRY: Distance must be greater than zero");
const QString GridDistance = QStringLiteral("INVALID ENTRY: You must enter a distance greater than zero");
const QString GridFull = QStringLiteral("OVER MAXIMUM: A maximum of 50 distances can be in the grid");
const QString TimeInvalid = QStringLiteral("You must enter a time greater than zero");
const QString TimeFull = QStringLiteral("OVER MAXIMUM: A maximum of 50 time entries can be defined");
const QString NoSelection = QStringLiteral("To remove an entry, you must click on an item in the list box");
const QString NothingToRemove = QStringLiteral("You must add an entry before you can remove an entries");
// The separator is refused in names because an entry is stored as name, separator, value,
// separator on one line; a name holding it would be split in the wrong place on loading.
const QString BadName =
    QStringLiteral("INVALID ENTRY: A description cannot contain \"|!klv!|\" nor end in a part "
                   "of it: the settings file separates its fields with that text");

// Labels failures in the table tests, where one assertion serves rows of several kinds.
const char* kindName(ListKind kind) {
    switch (kind) {
    case ListKind::Courses:
        return "courses";
    case ListKind::DistanceGrid:
        return "distance grid";
    case ListKind::TimeGrid:
        return "time grid";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

// Gives each test its own drive root and settings file. The members depend on each other in
// declaration order: the path needs the root, and the file object needs the path, so they must not
// be reordered.
class ListEditingTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    QString iniPath = root.driveC() + QStringLiteral("/WINDOWS/KALVORA3.INI");
    settings::SettingsFile file{iniPath};

    // Raw bytes, so that a test can see the stored layout and leftover lines which loading would
    // hide.
    QByteArray ini() const { return testsupport::readAll(iniPath); }
    // The default of -1 tells a missing count key from a stored count of 0.
    int storedCount(ListKind kind) const {
        return file.readInt(settings::storageOf(kind).section, settings::storageOf(kind).countKey, -1);
    }

    // Stores the entries (value order) and returns the list as loaded back.
    ValueList stored(ListKind kind, const QList<settings::ValueEntry>& entries) {
        ValueList list;
        for (const settings::ValueEntry& entry : entries)
            list.append(entry);
        // A result that tests true means the save failed. This is an EXPECT, so the helper still
        // returns a list after a failure.
        EXPECT_FALSE(settings::SaveList(file, kind, list));
        return settings::LoadList(file, kind);
    }

    // Fills a list to the limit with the values 1 to MaxEntries, already ascending, so the next
    // addition must be refused as over the maximum.
    ValueList storedFull(ListKind kind) {
        QList<settings::ValueEntry> entries;
        for (int i = 1; i <= settings::MaxEntries; ++i)
            entries.append({QStringLiteral("E%1").arg(i), double(i)});
        return stored(kind, entries);
    }
};

TEST_F(ListEditingTest, MarathonInMilesIsStoredInKilometresInItsPlaceByValue) {
    ValueList courses = stored(ListKind::Courses, {{"5k", 5}, {"10k", 10}, {"50k", 50}});
    // The last argument, false, means the value is in miles: 26.2 * 1.609344 = 42.1648128 km. That
    // lies between 10 and 50, so the new entry takes position 3.
    const ListEdit edit = settings::AddStandardDistance(file, courses, QStringLiteral("Marathon"),
                                                        QStringLiteral("26.2"), false);

    EXPECT_TRUE(edit.messages.isEmpty());
    EXPECT_TRUE(edit.changed);
    EXPECT_FALSE(edit.saveFailure);
    EXPECT_EQ(courses.names(), QStringList({"5k", "10k", "Marathon", "50k"}));
    EXPECT_DOUBLE_EQ(courses.at(3).value, 42.1648128);
    const QByteArray bytes = ini();
    EXPECT_TRUE(bytes.contains("Number Defined Courses= 4\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("CourseEntry 3=Marathon|!klv!| 42.1648128|!klv!|\r\n")) << bytes.constData();
    // The entry that was third is written again under key 4, because the new one took its key.
    EXPECT_TRUE(bytes.contains("CourseEntry 4=50k|!klv!| 50|!klv!|\r\n"));
}

TEST_F(ListEditingTest, AcceptedEntriesReadTheirValueAsTheirWindowDoes) {
    struct Row {
        ListKind kind;
        const char* name;
        const char* value;
        bool km;
        double stored;
    };
    // The time 32767:00:00 is the highest hour count that is accepted; the refusal table below has
    // the message for hours of 32768 and more.
    const Row rows[] = {
        {ListKind::Courses, "10k", "10", true, 10},
        {ListKind::Courses, "Mile", " 1 mile", false, 1.609344}, // the leading number counts
        {ListKind::DistanceGrid, "Half", "13.1", false, 13.1 * 1.609344},
        {ListKind::DistanceGrid, "", "5", true, 5}, // an empty name is accepted
        {ListKind::TimeGrid, "Hour", "1:00:00", true, 3600},
        {ListKind::TimeGrid, "Ninety ", "90", false, 90}, // the unit buttons do not matter for times
        {ListKind::TimeGrid, "Long", "32767:00:00", true, 32767.0 * 3600},
    };
    for (const Row& row : rows) {
        // The list starts empty for each row although the file may still hold an entry of an
        // earlier row. Saving writes the new count and entry 1, so loading gives back just this
        // row's entry.
        ValueList list;
        const ListEdit edit = settings::AddListEntry(
            row.kind, file, list, {QString::fromLatin1(row.name), QString::fromLatin1(row.value), row.km});
        ASSERT_TRUE(edit.changed) << kindName(row.kind) << " " << row.value;
        EXPECT_TRUE(edit.messages.isEmpty()) << row.value;
        ASSERT_EQ(list.count(), 1) << row.value;
        EXPECT_EQ(list.at(1).name, QString::fromLatin1(row.name)) << row.value;
        // Compared with a tolerance of a few last bits, since mile values come out of a
        // multiplication.
        EXPECT_DOUBLE_EQ(list.at(1).value, row.stored) << row.value;
        EXPECT_EQ(settings::LoadList(file, row.kind).names(), list.names()) << row.value;
    }
}

TEST_F(ListEditingTest, RefusalsLeaveTheListAndTheFileAsTheyWere) {
    struct Row {
        ListKind kind;
        // Chooses between a list at the limit and one with a single entry, which shows which check
        // wins when several would refuse the input.
        bool full;
        const char* name;
        const char* value;
        bool km;
        QStringList messages;
    };
    // The rows also fix the order of the checks. A full course list with a bad name reports only
    // the full list, so the name is looked at after the limit. A full time grid given 0:00 reports
    // only the time, so there the value comes before the limit.
    const Row rows[] = {
        // Both checks of a standard distance always run.
        {ListKind::Courses, true, "x", "0", true, {CoursesFull, CourseDistance}},
        {ListKind::Courses, true, "x", "5", true, {CoursesFull}},
        {ListKind::Courses, false, "x", "0", false, {CourseDistance}},
        {ListKind::Courses, false, "x", "-3", true, {CourseDistance}},
        {ListKind::Courses, false, "x", "abc", true, {CourseDistance}},
        {ListKind::Courses, false, "x", "1e999", true, {CourseDistance}},    // reads as an infinity
        {ListKind::Courses, false, "x", "1.2e308", false, {CourseDistance}}, // infinite in km
        {ListKind::Courses, false, "a|!klv!|b", "5", true, {BadName}},
        {ListKind::Courses, false, "x|!klv!", "5", true, {BadName}}, // would read back as "x"
        {ListKind::Courses, true, "a|!klv!|b", "5", true, {CoursesFull}},
        // The grid distance is checked first and alone.
        {ListKind::DistanceGrid, true, "x", "0", true, {GridDistance}},
        {ListKind::DistanceGrid, false, "x", " ", false, {GridDistance}},
        {ListKind::DistanceGrid, true, "x", "5", true, {GridFull}},
        {ListKind::DistanceGrid, false, "|!klv!|", "5", true, {BadName}},
        // Times: not above zero, or not readable (16-bit hours and minutes).
        {ListKind::TimeGrid, true, "x", "0:00", true, {TimeInvalid}},
        {ListKind::TimeGrid, false, "x", "-1:00", true, {TimeInvalid}},
        {ListKind::TimeGrid, false, "x", "abc", true, {TimeInvalid}},
        {ListKind::TimeGrid,
         false,
         "x",
         "547:00",
         true,
         {TimeInvalid + "\n\r\"547:00\" cannot be read: in the m:ss form the minutes must be below 547; "
                        "type a longer time as h:mm:ss."}},
        {ListKind::TimeGrid,
         false,
         "x",
         "40000:00:00",
         true,
         {TimeInvalid + "\n\r\"40000:00:00\" cannot be read: the hours and the minutes must each be below "
                        "32768."}},
        {ListKind::TimeGrid, true, "x", "1:00", true, {TimeFull}},
        {ListKind::TimeGrid, false, "Hour|!klv!", "1:00", true, {BadName}},
    };
    for (const Row& row : rows) {
        // Even the list that is not full holds one entry, so an edit that wrongly cleared or
        // rewrote it would show.
        ValueList list = row.full ? storedFull(row.kind) : stored(row.kind, {{"one", 1}});
        const QStringList before = list.names();
        // Taken after the setup save and before the edit, so a difference can only come from the
        // edit.
        const QByteArray bytes = ini();
        const ListEdit edit = settings::AddListEntry(
            row.kind, file, list, {QString::fromLatin1(row.name), QString::fromLatin1(row.value), row.km});
        // The whole message list is compared, so an extra message or a changed order fails as
        // well.
        EXPECT_EQ(edit.messages, row.messages)
            << kindName(row.kind) << " '" << row.name << "' '" << row.value << "'";
        EXPECT_FALSE(edit.changed) << row.value;
        EXPECT_EQ(list.names(), before) << row.value;
        EXPECT_EQ(ini(), bytes) << row.value;
    }
}

TEST_F(ListEditingTest, EqualValuesMayChangeTheirOrderInTheSelectionSort) {
    // Adding 1 makes the first pass exchange positions 1 and 3: the 5 that stood first ends up
    // behind the 5 that stood second.
    ValueList courses = stored(ListKind::Courses, {{"A", 5}, {"B", 5}});
    // If saving and loading already swapped equal values, the order checked below would prove
    // nothing about the sort.
    ASSERT_EQ(courses.names(), QStringList({"A", "B"}));
    settings::AddStandardDistance(file, courses, QStringLiteral("C"), QStringLiteral("1"), true);
    // A5 B5 C1 becomes C1 B5 A5 in the first pass. The second pass finds nothing smaller than B's
    // 5 and leaves the equal A behind it.
    EXPECT_EQ(courses.names(), QStringList({"C", "B", "A"}));
    EXPECT_TRUE(ini().contains("CourseEntry 2=B|!klv!| 5|!klv!|\r\nCourseEntry 3=A|!klv!| 5|!klv!|\r\n"));
}

TEST_F(ListEditingTest, OpeningMessageOnlyForAFullList) {
    ValueList list = storedFull(ListKind::TimeGrid);
    EXPECT_EQ(
        settings::OpeningMessage(list),
        QStringLiteral("OVER MAXIMUM: The Maximum number (50) of entries have already been defined. You must "
                       "delete entries"));
    // Position 50 is the last entry, as positions count from 1. With 49 left there is room again
    // and no message is due.
    list.removeAt(50);
    EXPECT_EQ(settings::OpeningMessage(list), std::nullopt);
}

TEST_F(ListEditingTest, RemovingTheOnlyEntryLeavesAnEmptyList) {
    ValueList courses = stored(ListKind::Courses, {{"Only", 5}});
    // Row 0 is the first line of the list box and stands for position 1 in the list.
    const ListEdit edit = settings::RemoveListEntry(ListKind::Courses, file, courses, 0);
    EXPECT_TRUE(edit.changed);
    EXPECT_TRUE(edit.messages.isEmpty());
    EXPECT_EQ(courses.count(), 0);
    // The stored count alone makes the list empty on loading, since the old entry line stays in
    // the file.
    EXPECT_EQ(storedCount(ListKind::Courses), 0);
    EXPECT_TRUE(ini().contains("CourseEntry 1=Only|!klv!| 5|!klv!|\r\n")); // left behind, never read
    EXPECT_EQ(settings::LoadCourses(file).count(), 0);

    // With no selection the answer is the selection message even though the list is empty; the
    // other message needs a row of 0 or more.
    const ListEdit again = settings::RemoveListEntry(ListKind::Courses, file, courses, -1);
    EXPECT_EQ(again.messages, QStringList({NoSelection}));
    EXPECT_FALSE(again.changed);
}

TEST_F(ListEditingTest, RemovingShiftsTheLaterEntriesUp) {
    ValueList grid = stored(ListKind::DistanceGrid, {{"a", 1}, {"b", 2}, {"c", 3}});
    // Row 1 is the second entry, b.
    settings::RemoveListEntry(ListKind::DistanceGrid, file, grid, 1);
    EXPECT_EQ(grid.names(), QStringList({"a", "c"}));
    const QByteArray bytes = ini();
    EXPECT_EQ(storedCount(ListKind::DistanceGrid), 2);
    // c moves to key 2, and its old line under key 3 stays. The count of 2 keeps it from being
    // loaded as a duplicate.
    EXPECT_TRUE(
        bytes.contains("DistanceGridEntry 1=a|!klv!| 1|!klv!|\r\nDistanceGridEntry 2=c|!klv!| 3|!klv!|\r\n"
                       "DistanceGridEntry 3=c|!klv!| 3|!klv!|\r\n"));
}

TEST_F(ListEditingTest, RemovalRefusals) {
    struct Row {
        const char* name;
        int entries;
        int row;
        QString message;
    };
    // The missing selection is tested before the empty list. With two entries the valid rows are 0
    // and 1, so row 2 is the first one past the end and counts as no selection.
    const Row rows[] = {
        {"nothing selected", 2, -1, NoSelection},
        {"nothing selected in an empty list", 0, -1, NoSelection},
        {"a row selected in an empty list", 0, 0, NothingToRemove},
        {"a row past the end", 2, 2, NoSelection},
    };
    for (const Row& row : rows) {
        QList<settings::ValueEntry> entries;
        // Rising values, 60 s and 120 s, keep the entries in the value order that the helper
        // expects.
        for (int i = 1; i <= row.entries; ++i)
            entries.append({QStringLiteral("T%1").arg(i), i * 60.0});
        ValueList list = stored(ListKind::TimeGrid, entries);
        const QByteArray bytes = ini();
        const ListEdit edit = settings::RemoveListEntry(ListKind::TimeGrid, file, list, row.row);
        EXPECT_EQ(edit.messages, QStringList({row.message})) << row.name;
        EXPECT_FALSE(edit.changed) << row.name;
        EXPECT_EQ(list.count(), row.entries) << row.name;
        EXPECT_EQ(ini(), bytes) << row.name;
    }
}

TEST_F(ListEditingTest, FailedSaveKeepsTheChangeSortedInMemory) {
    QDir().mkpath(iniPath); // a folder where the file should be: every write fails
    // Built in memory, because the storing helper expects its save to succeed and would report a
    // failure here.
    ValueList courses;
    courses.append({QStringLiteral("10k"), 10});

    const ListEdit added =
        settings::AddStandardDistance(file, courses, QStringLiteral("5k"), QStringLiteral("5"), true);
    // A change and a save failure can be reported together, so a caller must look at both: the
    // list has moved on while the file has not.
    EXPECT_TRUE(added.changed);
    ASSERT_TRUE(added.saveFailure.has_value());
    EXPECT_EQ(added.saveFailure->path, iniPath);
    // The 5k was added after the 10k but stands first, so the sort does not depend on the save
    // succeeding.
    EXPECT_EQ(courses.names(), QStringList({"5k", "10k"}));

    // Row 1 is the 10k after sorting. The removal also stays in memory when its save fails.
    const ListEdit removed = settings::RemoveListEntry(ListKind::Courses, file, courses, 1);
    EXPECT_TRUE(removed.changed);
    EXPECT_TRUE(removed.saveFailure.has_value());
    EXPECT_EQ(courses.names(), QStringList({"5k"}));
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchDefinitions.h"
#include "support/TempDriveRoot.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace search;
using settings::SearchDefinition;

// Sets the two fields the checks look at and leaves the rest of the definition at its defaults.
// Tests that don't care about the text get "rain", so a definition made from a name alone still
// passes the check for an empty search string.
SearchDefinition named(const QString& name, const QString& text = QStringLiteral("rain")) {
    SearchDefinition d;
    d.name = name;
    d.searchString = text;
    return d;
}

class SearchDefinitionsTest : public ::testing::Test {
protected:
    // The members are built in this order: the path needs the temporary root, and the settings
    // file needs the path.
    testsupport::TempDriveRoot root;
    QString iniPath = root.root() + QStringLiteral("/KALVORA3.INI");
    settings::SettingsFile file{iniPath};
};

TEST_F(SearchDefinitionsTest, StoredInNameOrderUpperCaseFirst) {
    SearchTable table;
    // Saving after each insertion makes the file go through shorter tables first: "zeta" is entry
    // 1, then moves to 2 and at last to 3. A save that wrote just the new entry would leave the
    // numbering wrong.
    for (const char* name : {"zeta", "Alpha", "beta"}) {
        StoreSearchDefinition(table, named(QString::fromLatin1(name)));
        ASSERT_FALSE(SaveSearchTable(file, table).has_value());
    }
    ASSERT_EQ(table.size(), 3);
    EXPECT_EQ(table[0].name, QStringLiteral("Alpha"));
    EXPECT_EQ(table[1].name, QStringLiteral("beta"));
    EXPECT_EQ(table[2].name, QStringLiteral("zeta"));
    const QByteArray ini = testsupport::readAll(iniPath);
    EXPECT_TRUE(ini.contains("Number Defined Searches= 3"));
    EXPECT_TRUE(ini.contains("SearchEntry 1=Alpha|!klv!|"));
}

TEST_F(SearchDefinitionsTest, ASavedNameReplacesItsEntry) {
    // The table is built out of name order on purpose. Storing under a name already there must
    // change that entry and leave the size at 2.
    SearchTable table{named(QStringLiteral("Runs")), named(QStringLiteral("Hills"))};
    StoreSearchDefinition(table, named(QStringLiteral("Runs"), QStringLiteral("sun")));
    ASSERT_EQ(table.size(), 2);
    // The lookup gives a pointer into the table, or null when no name is equal. Case counts, so
    // "runs" does not find "Runs".
    EXPECT_EQ(FindSearch(table, QStringLiteral("Runs"))->searchString, QStringLiteral("sun"));
    EXPECT_EQ(FindSearch(table, QStringLiteral("runs")), nullptr);
}

TEST_F(SearchDefinitionsTest, RemovingMovesTheLaterEntriesUp) {
    SearchTable table;
    for (const char* name : {"a", "b", "c", "d"})
        table.append(named(QString::fromLatin1(name)));
    ASSERT_FALSE(SaveSearchTable(file, table).has_value());
    // Table indexes start at 0 and file entries at 1: index 1 is "b", stored as SearchEntry 2.
    // After the removal "c" moves from entry 3 to 2 and "d" from 4 to 3.
    ASSERT_FALSE(RemoveSearchDefinition(file, table, 1).has_value());
    ASSERT_EQ(table.size(), 3);
    EXPECT_EQ(table[1].name, QStringLiteral("c"));
    QByteArray ini = testsupport::readAll(iniPath);
    EXPECT_TRUE(ini.contains("Number Defined Searches= 3"));
    EXPECT_TRUE(ini.contains("SearchEntry 2=c|!klv!|"));
    EXPECT_TRUE(ini.contains("SearchEntry 3=d|!klv!|"));

    // Index 0 is removed from a, c, d in turn. The second removal writes "d" as entry 1, and the
    // third lowers the count to 0 without touching that line.
    for (int i = 0; i < 3; ++i)
        ASSERT_FALSE(RemoveSearchDefinition(file, table, 0).has_value());
    EXPECT_TRUE(table.isEmpty());
    ini = testsupport::readAll(iniPath);
    EXPECT_TRUE(ini.contains("Number Defined Searches= 0"));
    EXPECT_TRUE(ini.contains("SearchEntry 1=d|!klv!|")); // left from the longer table, not read
    EXPECT_TRUE(settings::LoadSearches(file).isEmpty());
}

TEST_F(SearchDefinitionsTest, ChecksShowEveryWarningInOrder) {
    // Leading blanks are no error as long as something follows them.
    EXPECT_TRUE(CheckSearchDefinition(0, named(QStringLiteral("  x"), QStringLiteral("rain"))).isEmpty());
    // With 50 searches stored, a blank name and a blank text, all three checks fail at once. Each
    // gives its own message, so the first failure must not end the checking.
    const QList<platform::Message> all =
        CheckSearchDefinition(50, named(QStringLiteral("   "), QStringLiteral("  ")));
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].text, QStringLiteral("OVER MAXIMUM: A maximum of 50 searches can be defined"));
    EXPECT_EQ(all[1].text, QStringLiteral("INVALID ENTRY: You must enter a name for the Search"));
    EXPECT_EQ(all[2].text, QStringLiteral("INVALID ENTRY: You must enter search String"));
    EXPECT_EQ(all[2].title, QStringLiteral("Create Search"));
    EXPECT_EQ(WithoutLeadingBlanks(QStringLiteral("  rain ")), QStringLiteral("rain "));
}

TEST_F(SearchDefinitionsTest, DamagedEntriesLoadWithDefaultsAndNoCrash) {
    const QByteArray huge(10000, 'h');
    // Entry 1 has no separators, entry 2 has numbers out of range or unreadable, entry 3 is
    // overlong, and the count promises far more entries than the file has.
    testsupport::writeAll(iniPath,
                          "[Searches]\r\nNumber Defined Searches=99999\r\n"
                          "SearchEntry 1=only a name\r\n"
                          "SearchEntry 2=n|!klv!|d|!klv!|f|!klv!|s|!klv!|1e300|!klv!|-99999999|!klv!|"
                          "nan|!klv!|x|!klv!|40000.5|!klv!|\r\n"
                          "SearchEntry 3=" +
                              huge + "|!klv!|\r\n");
    const SearchTable table = settings::LoadSearches(file);
    // The count of 99999 is cut to the maximum of 50, and the table is filled up to that size.
    ASSERT_EQ(table.size(), 50);
    EXPECT_EQ(table[0].name, QStringLiteral("only a name"));
    EXPECT_EQ(table[0].searchString, QString());
    // Numbers are held to the 16-bit range: 1e300 becomes 32767 and -99999999 becomes -32768,
    // while "nan" reads as 0.
    EXPECT_EQ(table[1].restrictColumn, 32767);
    EXPECT_EQ(table[1].caseFlag, -32768);
    EXPECT_EQ(table[1].sortColumn, 0);
    EXPECT_EQ(table[2].name.size(), 499);
    // Entry 4 is not in the file. It loads under the name "ERROR" instead of shortening the table.
    EXPECT_EQ(table[3].name, QStringLiteral("ERROR"));
}

TEST_F(SearchDefinitionsTest, TheColumnListsAndTheirFields) {
    EXPECT_EQ(RestrictListItems().size(), 16);
    EXPECT_EQ(SortListItems().size(), 15);
    EXPECT_EQ(PlotListItems().size(), 14);
    EXPECT_EQ(RestrictListItems().last(), QStringLiteral("Column 15"));
    EXPECT_EQ(SortListItems()[3], QStringLiteral("Column 4"));
    // Sort item 0 stands for field 0, and item 1 for field 2. The plot list starts one field
    // further on, so its item 2 is field 4.
    EXPECT_EQ(SortField(0), 0);
    EXPECT_EQ(SortField(1), 2);
    EXPECT_EQ(PlotField(2), 4);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/GeneralSettings.h"
#include "settings/LogSettings.h"
#include "settings/GraphSettings.h"
#include "settings/SearchStore.h"

#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using settings::SettingsFile;

// Saves and loads the settings groups through a real INI file under a temporary drive root, and
// compares both the raw bytes and the values read back. The test framework builds a new fixture
// for each test, so a test that needs earlier content writes it first. The members depend on their
// order: the root gives the path and the path gives the file object. A save hands back an empty
// result on success, which is why the tests assert false on it.
class SettingsGroupsTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    QString iniPath = root.driveC() + QStringLiteral("/WINDOWS/KALVORA3.INI");
    SettingsFile file{iniPath};

    QByteArray ini() const { return testsupport::readAll(iniPath); }
};

TEST_F(SettingsGroupsTest, NoFileGivesTheDefaults) {
    const settings::GeneralSettings general = settings::LoadGeneralSettings(file);
    EXPECT_EQ(general.mainTime, QStringLiteral("26:58.38"));
    EXPECT_EQ(general.mainDist, QStringLiteral("10.0"));
    EXPECT_TRUE(general.unitsKm);
    EXPECT_DOUBLE_EQ(general.correction, 0.05);
    EXPECT_EQ(general.statisticsDirectory, QStringLiteral("C:\\KALVORA"));
    EXPECT_EQ(general.statisticsFile, QStringLiteral("KALVORA.TXT"));

    const settings::LogSettings log = settings::LoadLogSettings(file);
    EXPECT_EQ(log.fullPath(), QStringLiteral("C:\\KALVORA\\RUNLOG.TXT"));
    for (int flag : log.flags)
        EXPECT_EQ(flag, 1);

    EXPECT_TRUE(settings::LoadSearches(file).isEmpty());
    const settings::SearchOutputChoices choices = settings::LoadSearchOutputChoices(file);
    EXPECT_EQ(choices.graph + choices.statistics + choices.file, 3);
    EXPECT_EQ(settings::LoadGraphSettings(file).graphType, 6);
    EXPECT_FALSE(QFile::exists(iniPath)); // reading never creates the file
}

TEST_F(SettingsGroupsTest, GeneralSectionInNumberTextForms) {
    settings::GeneralSettings general;
    general.unitsKm = false;
    general.correction = 0.05;
    ASSERT_FALSE(settings::SaveGeneralSettings(file, general));
    const QByteArray bytes = ini();
    EXPECT_TRUE(bytes.startsWith("[General Information]\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("Main Time=26:58.38\r\n"));
    // The distance is kept as text, so it is written as typed, without the leading blank that a
    // number would get.
    EXPECT_TRUE(bytes.contains("Main Dist=10.0\r\n"));
    // A false unit flag is stored as 0 with the blank of number text, a true one as -1, as the
    // second save below shows.
    EXPECT_TRUE(bytes.contains("Main Units= 0\r\n"));
    EXPECT_TRUE(bytes.contains("Distance Correction Factor= .05\r\n"));
    EXPECT_TRUE(bytes.contains("Statistics Directory=C:\\KALVORA\r\n"));
    EXPECT_TRUE(bytes.contains("Statistics File=KALVORA.TXT\r\n"));
    EXPECT_FALSE(settings::LoadGeneralSettings(file).unitsKm);

    general.unitsKm = true;
    ASSERT_FALSE(settings::SaveGeneralSettings(file, general));
    EXPECT_TRUE(ini().contains("Main Units=-1\r\n"));
    EXPECT_TRUE(settings::LoadGeneralSettings(file).unitsKm);
}

TEST_F(SettingsGroupsTest, LogFlagsKeepTheirStoredValues) {
    // The section and the date key in lower case must still be found, and 2, -1 and 0 must come
    // through unchanged instead of being reduced to on or off.
    testsupport::writeAll(iniPath,
                          "[log file information]\r\ndate printed in log=2\r\nTime Printed in Log=-1\r\n"
                          "Comment Printed= 0\r\n");
    settings::LogSettings log = settings::LoadLogSettings(file);
    EXPECT_EQ(log.flag(settings::LogColumn::Date), 2);
    EXPECT_EQ(log.flag(settings::LogColumn::Time), -1);
    // None of 2, -1 and 0 makes a column count as written. SpeedMph does count, because its key is
    // absent and the default is 1.
    EXPECT_FALSE(log.writes(settings::LogColumn::Date));
    EXPECT_FALSE(log.writes(settings::LogColumn::Time));
    EXPECT_FALSE(log.writes(settings::LogColumn::Comment));
    EXPECT_TRUE(log.writes(settings::LogColumn::SpeedMph));

    log.setFlag(settings::LogColumn::Date, 1);
    ASSERT_FALSE(settings::SaveLogSettings(file, log));
    const QByteArray bytes = ini();
    EXPECT_TRUE(bytes.contains("date printed in log= 1\r\n")) << bytes.constData(); // spelling kept
    EXPECT_TRUE(bytes.contains("Comment Printed= 0\r\n"));
    // This key was not in the file before; saving adds it with the default value.
    EXPECT_TRUE(bytes.contains("Speed Printed in MI/HOUR= 1\r\n"));
    EXPECT_TRUE(bytes.contains("Run Log Directory=C:\\KALVORA\r\n"));
}

TEST_F(SettingsGroupsTest, SearchEntriesInTheStoredForm) {
    settings::SearchDefinition runs{QStringLiteral("Runs"),
                                    QStringLiteral("C:\\KALVORA"),
                                    QStringLiteral("RUNLOG.TXT"),
                                    QStringLiteral("rain"),
                                    0,
                                    -1,
                                    1,
                                    -1,
                                    0};
    ASSERT_FALSE(settings::SaveSearches(file, {runs}));
    EXPECT_TRUE(ini().contains("Number Defined Searches= 1\r\n"));
    // Four texts come first, then five numbers in number text, so -1 has no blank in front while 0
    // and 1 do.
    EXPECT_TRUE(ini().contains(
        "SearchEntry 1=Runs|!klv!|C:\\KALVORA|!klv!|RUNLOG.TXT|!klv!|rain|!klv!| 0|!klv!|-1|!klv!|"
        " 1|!klv!|-1|!klv!| 0|!klv!|\r\n"));
    const QList<settings::SearchDefinition> loaded = settings::LoadSearches(file);
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0].searchString, QStringLiteral("rain"));
    EXPECT_EQ(loaded[0].caseFlag, -1);
    EXPECT_EQ(loaded[0].sortColumn, 1);
}

TEST_F(SettingsGroupsTest, SearchNumbersRoundHalvesToEvenAndStayInRange) {
    // The count has no leading blank here and is still read. Halves go to the even neighbour, so
    // 2.5 gives 2, -0.5 gives 0 and 3.5 gives 4. The text "x" gives 0, and 99999 is held at 32767,
    // the largest signed 16-bit number.
    testsupport::writeAll(
        iniPath, "[Searches]\r\nNumber Defined Searches=3\r\n"
                 "SearchEntry "
                 "1=a|!klv!|d|!klv!|f|!klv!|s|!klv!|2.5|!klv!|-0.5|!klv!|3.5|!klv!|x|!klv!|99999|!klv!|\r\n");
    const QList<settings::SearchDefinition> loaded = settings::LoadSearches(file);
    // The stored count decides the size, so the list has entries 2 and 3 even though the file
    // holds no keys for them.
    ASSERT_EQ(loaded.size(), 3);
    EXPECT_EQ(loaded[0].restrictColumn, 2);
    EXPECT_EQ(loaded[0].caseFlag, 0);
    EXPECT_EQ(loaded[0].sortColumn, 4);
    EXPECT_EQ(loaded[0].ascendingFlag, 0);
    EXPECT_EQ(loaded[0].plotColumn, 32767);
    EXPECT_EQ(loaded[1].name, QStringLiteral("ERROR")); // missing entries take the default
    EXPECT_EQ(loaded[1].logFile, QStringLiteral("RUN.LOG"));
}

TEST_F(SettingsGroupsTest, OutputChoicesAndGraphicsArePlainDigits) {
    ASSERT_FALSE(settings::SaveSearchOutputChoices(file, {0, 1, 1}));
    settings::GraphSettings graph;
    graph.background = 15;
    ASSERT_FALSE(settings::SaveGraphSettings(file, graph));
    const QByteArray bytes = ini();
    // These two groups write bare digits: there is no blank after the equals sign, unlike "Main
    // Units= 0" in the general section.
    EXPECT_TRUE(bytes.contains("Graph Output=0\r\n"));
    EXPECT_TRUE(bytes.contains("Statistics Output=1\r\n"));
    EXPECT_TRUE(bytes.contains("Background=15\r\n"));
    EXPECT_TRUE(bytes.contains("Graphtype=6\r\n"));
    EXPECT_EQ(settings::LoadSearchOutputChoices(file).graph, 0);
    EXPECT_EQ(settings::LoadGraphSettings(file).background, 15);
}

TEST_F(SettingsGroupsTest, FailedSaveReportsThePathOnceAndKeepsTheFile) {
    // A regular file where the Windows directory should be: fails even for root.
    const QString blocked = root.driveC() + QStringLiteral("/BLOCKED");
    testsupport::writeAll(blocked, "not a folder");
    const SettingsFile unwritable(blocked + QStringLiteral("/KALVORA3.INI"));
    const settings::SaveResult result = settings::SaveGeneralSettings(unwritable, {});
    // Has to be a fatal check, because the next lines dereference the result.
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->path.endsWith(QStringLiteral("KALVORA3.INI"))) << result->path.toStdString();
    EXPECT_FALSE(result->reason.isEmpty());
    // The file standing in the way must survive: a save may not replace it with a folder to make
    // room.
    EXPECT_EQ(testsupport::readAll(blocked), QByteArray("not a folder"));
}

} // namespace

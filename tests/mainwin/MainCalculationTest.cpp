// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/MainCalculation.h"

#include <gtest/gtest.h>

namespace {

using mainwin::MainInputs;
using mainwin::ReferenceRun;

// The refusal texts are compared character for character, so a change of wording in the program
// has to be made here too.
const QString DistanceRefused = QStringLiteral("Sorry, you must enter a positve number for distance");
const QString TimeRefused = QStringLiteral("Sorry, you must enter a positive value for time");
// Follows TimeRefused in the same message. The bound fits a signed 16-bit count of seconds: 546 *
// 60 = 32760 is within 32767, 547 * 60 = 32820 is not.
const QString MinuteFormTooLong = QStringLiteral(
    "\n\r\"547:00\" cannot be read: in the m:ss form the minutes must be below 547; type a longer time "
    "as h:mm:ss.");
const QString PartsTooLarge =
    QStringLiteral("\n\r\"40000:00:00\" cannot be read: the hours and the minutes must each be below 32768.");
const QString CorrectionRefused = QStringLiteral("Sorry, the pace correction must be greater than -100%");

settings::ValueList courses() {
    settings::ValueList list;
    list.append({QStringLiteral("100 km"), 100});
    list.append({QStringLiteral("Marathon"), 42.195});
    list.append({QStringLiteral("Marathon"), 42.1648128}); // the last equal name wins
    return list;
}

TEST(ReadMainInputsTest, ReadsDistanceTimeAndCorrection) {
    struct Row {
        const char* distance;
        bool miles;
        const char* time;
        const char* correction;
        double D0, T0, g;
    };
    // Times become seconds, so 26:58.38 is 26 * 60 + 58.38 = 1618.38 and a bare 90 is 90 seconds.
    // Distances become kilometres: 5 miles is 5 * 1.609344 = 8.04672. The correction becomes a
    // fraction with or without the percent sign, and text that is no number counts as 0 instead of
    // being refused.
    const Row rows[] = {
        {"10.0", false, "26:58.38", "5%", 10, 1618.38, 0.05},
        {"5", true, "20:00", "5", 8.04672, 1200, 0.05},
        {"100 km", true, "8:00:00", " 5 %", 100, 28800, 0.05}, // a course name ignores the unit
        {"Marathon", false, "3:00:00", "abc", 42.1648128, 10800, 0},
        {"10", false, "1:02:03.5", "-5%", 10, 3723.5, -0.05},
        {"10", false, "90", "12.5%", 10, 90, 0.125},
    };
    for (const Row& row : rows) {
        ReferenceRun run;
        const auto refusal =
            mainwin::ReadMainInputs({QString::fromLatin1(row.distance), row.miles,
                                     QString::fromLatin1(row.time), QString::fromLatin1(row.correction)},
                                    courses(), run);
        EXPECT_FALSE(refusal.has_value()) << row.distance << " " << row.time;
        EXPECT_NEAR(run.D0, row.D0, 1e-9) << row.distance;
        EXPECT_NEAR(run.T0, row.T0, 1e-9) << row.time;
        EXPECT_NEAR(run.g, row.g, 1e-12) << row.correction;
        EXPECT_FALSE(run.inputError);
        // The time is also kept as it was typed, not rebuilt from T0.
        EXPECT_EQ(run.timeText, QString::fromLatin1(row.time));
    }
}

TEST(ReadMainInputsTest, RefusedInputsKeepTheLastAcceptedRun) {
    struct Row {
        const char* distance;
        const char* time;
        const char* correction;
        QString message;
        double D0; // after the refusal; the accepted run before it had D0 = 10, T0 = 1618.38
        // Holds for the rows refused at the distance or the time. The correction rows override it
        // with 1200, since their 20:00 has been stored by then.
        double T0 = 1618.38;
    };
    const Row rows[] = {
        {"0", "26:58.38", "5%", DistanceRefused, 10},
        {"abc", "26:58.38", "5%", DistanceRefused, 10},
        {"-3", "26:58.38", "5%", DistanceRefused, 10},
        {"marathon", "26:58.38", "5%", DistanceRefused, 10}, // names match with case
        {"5", "0:00", "5%", TimeRefused, 5},                 // the distance is read before the time
        {"5", "-1:00", "5%", TimeRefused, 5},
        {"5", "", "5%", TimeRefused, 5},
        // Minutes or hours beyond 16 bits cannot be read: the message says so.
        {"5", "547:00", "5%", TimeRefused + MinuteFormTooLong, 5},
        {"5", "40000:00:00", "5%", TimeRefused + PartsTooLarge, 5},
        {"5", "20:00", "-100%", CorrectionRefused, 5, 1200}, // the time is read before the correction
        {"5", "20:00", "-250", CorrectionRefused, 5, 1200},
    };
    for (const Row& row : rows) {
        ReferenceRun run;
        // Accepts a first run, so that each field has a known value which the refused call can
        // either keep or replace.
        ASSERT_FALSE(mainwin::ReadMainInputs({"10", false, "26:58.38", "5%"}, {}, run));
        const auto refusal =
            mainwin::ReadMainInputs({QString::fromLatin1(row.distance), false, QString::fromLatin1(row.time),
                                     QString::fromLatin1(row.correction)},
                                    courses(), run);
        ASSERT_TRUE(refusal.has_value()) << row.distance << " " << row.time << " " << row.correction;
        EXPECT_EQ(*refusal, row.message) << row.distance << " " << row.time;
        // A refused run can mix new and old values, such as D0 = 5 beside T0 = 1618.38, and this
        // flag is what marks it.
        EXPECT_TRUE(run.inputError);
        EXPECT_DOUBLE_EQ(run.D0, row.D0) << row.distance;
        EXPECT_DOUBLE_EQ(run.T0, row.T0) << row.time;
        // Only the last two rows put this to the test, as the others enter 5% again: -100% would
        // have given -1 and -250 would have given -2.5.
        EXPECT_DOUBLE_EQ(run.g, 0.05) << row.correction;
    }
}

// Padding goes on the left only, half of the spare width with an odd half rounded up: "10.00 km"
// has 8 characters and gets (14 - 8) / 2 = 3 blanks, "6.21 mi" has 7 and gets 4. The values follow
// from the run: 1618.38 / 10 = 161.838 seconds per kilometre is 2:41.8, and 10 / 1618.38 * 3600 is
// 22.24 kph.
TEST(ShowResultsTest, CentresTheSixTextsInFourteenCharacters) {
    ReferenceRun run;
    run.T0 = 1618.38;
    run.D0 = 10;
    const mainwin::ResultTexts texts = mainwin::ShowResults(run);
    EXPECT_EQ(texts.kmDistance, QStringLiteral("   10.00 km"));
    EXPECT_EQ(texts.miDistance, QStringLiteral("    6.21 mi"));
    EXPECT_EQ(texts.kmPace, QStringLiteral("  2:41.8 /km"));
    EXPECT_EQ(texts.miPace, QStringLiteral("   4:20 /mi"));
    EXPECT_EQ(texts.kph, QStringLiteral("   22.24 kph"));
    EXPECT_EQ(texts.mph, QStringLiteral("   13.82 mph"));
}

} // namespace

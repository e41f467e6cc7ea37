// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/RacePredictor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace analysis;

constexpr double Marathon = 42.195, Half = 21.0975;

// Riegel's 1.06 for a 40:00 10 km, as the published worked example gives it (1:28:15 and
// 3:04:00, whole seconds): 1:28:15.4 and 3:04:00.5.
TEST(RacePredictor, RiegelMatchesItsWorkedExample) {
    EXPECT_NEAR(RiegelTime(2400, 10, Half), 88 * 60 + 15, 1);
    EXPECT_NEAR(RiegelTime(2400, 10, Marathon), 3 * 3600 + 4 * 60, 1);
    EXPECT_NEAR(RiegelTime(2400, 10, 5), 19 * 60 + 11, 1);
    EXPECT_DOUBLE_EQ(RiegelTime(2400, 10, 10), 2400);
}

// Cameron's factor in miles, checked by hand from its definition: a 40:00 10 km gives a
// marathon of 3:07:24.5; the model is its own inverse and says nothing past about 276 miles.
TEST(RacePredictor, CameronFromItsDefinition) {
    ASSERT_TRUE(CameronTime(2400, 10, Marathon));
    EXPECT_NEAR(*CameronTime(2400, 10, Marathon), 3 * 3600 + 7 * 60 + 24.5, 0.1);
    EXPECT_NEAR(*CameronTime(*CameronTime(2400, 10, Marathon), Marathon, 10), 2400, 1e-9);
    EXPECT_DOUBLE_EQ(*CameronTime(2400, 10, 10), 2400);
    EXPECT_FALSE(CameronTime(2400, 10, 300 * 1.609344));
}

// A VDOT 46.4 table from Daniels' Running Formula (a 15 km in 1:07:48), given to a tenth of
// a second; the formula agrees within 0.1 % of each time (the table rounds the VDOT).
TEST(RacePredictor, VdotMatchesAPublishedTable) {
    const std::optional<double> vdot = Vdot(67 * 60 + 48, 15);
    ASSERT_TRUE(vdot);
    EXPECT_NEAR(*vdot, 46.4, 0.05);
    struct Row {
        double km;
        double seconds;
    };
    const Row table[] = {{1.5, 5 * 60 + 46.1},
                         {1.609344, 6 * 60 + 14.0},
                         {5, 21 * 60 + 15.1},
                         {10, 44 * 60 + 3.9},
                         {Half, 3600 + 37 * 60 + 36.7},
                         {30, 2 * 3600 + 21 * 60 + 58.5},
                         {Marathon, 3 * 3600 + 22 * 60 + 58.7}};
    for (const Row& row : table) {
        const std::optional<double> time = VdotTime(*vdot, row.km);
        ASSERT_TRUE(time) << row.km;
        EXPECT_NEAR(*time, row.seconds, row.seconds * 0.001) << row.km;
    }
    EXPECT_NEAR(*Vdot(2400, 10), 51.9, 0.05); // a 40:00 10 km, as published beside the Riegel example
}

TEST(RacePredictor, VdotRefusesWhatTheModelCannotHold) {
    EXPECT_FALSE(Vdot(10 * 3600, 1)); // a kilometre in ten hours: no positive oxygen cost
    EXPECT_FALSE(VdotTime(0, 5));
    EXPECT_FALSE(VdotTime(50, 0));
}

TEST(RacePredictor, RowsCarryEveryModel) {
    const std::vector<RacePrediction> rows = PredictRaces(1618.38, 10, 0.05, {{"5 km", 5}, {"10 km", 10}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "5 km");
    EXPECT_NEAR(rows[0].constantPace, 809.19, 1e-9);
    EXPECT_NEAR(rows[0].realisticPace, 770.657, 1e-3);
    for (const RacePrediction& row : {rows[1]}) {
        EXPECT_DOUBLE_EQ(row.riegel, 1618.38);
        ASSERT_TRUE(row.cameron && row.daniels);
        EXPECT_NEAR(*row.cameron, 1618.38, 1e-9);
        EXPECT_NEAR(*row.daniels, 1618.38, 1e-6);
    }
}

} // namespace

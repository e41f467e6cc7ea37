// SPDX-License-Identifier: GPL-3.0-or-later
#include "pace/PaceModel.h"
#include "pace/TimeText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace pace;

// The start-up run: "26:58.38" over 10 km with a 5 % correction.
class ReferenceRun : public ::testing::Test {
protected:
    // Seconds, kilometres and a fraction: 26 * 60 + 58.38 = 1618.38 s, and 5 % is 0.05.
    const double T0 = 1618.38;
    const double D0 = 10;
    const double g = 0.05;
    const double halfMarathon = 21.0975;
};

// Speed is D0 / T0 * 3600 = 22.2445 km/h. Pace is the constant-pace time for a distance of 1:
// 161.838 s shows as 2:41.8 per kilometre.
TEST_F(ReferenceRun, SpeedAndPace) {
    EXPECT_NEAR(SpeedKmh(T0, D0), 22.2445, 5e-5);
    EXPECT_NEAR(SpeedKmh(T0, D0) / KmPerMile, 13.8221, 5e-5);
    EXPECT_EQ(SpeedKmhText(T0, D0), " 22.24 kph");
    EXPECT_EQ(SpeedMphText(T0, D0), " 13.82 mph");
    EXPECT_NEAR(ConstantPaceTime(T0, D0, 1), 161.838, 1e-9);
    // With the reference distance given in miles, the 1 stands for one mile. Both distances must
    // be in the same unit, since the model uses their ratio alone.
    EXPECT_NEAR(ConstantPaceTime(T0, D0 / KmPerMile, 1), 260.453, 5e-4);
    EXPECT_EQ(PacePerKmText(T0, D0), "2:41.8 /km");
    // 260.453 s lies above the 250 s limit from which times lose their tenths, so this pace has
    // none while the one per kilometre does.
    EXPECT_EQ(PacePerMileText(T0, D0), "4:20 /mi");
    EXPECT_EQ(DistanceKmText(D0), " 10.00 km");
    EXPECT_EQ(DistanceMilesText(D0), "  6.21 mi");
}

// Half the reference distance takes 1618.38 / 2 = 809.19 s at constant pace. The realistic model
// divides that by 1 + g once more: 809.19 / 1.05 = 770.657 s, shown as 12:51.
TEST_F(ReferenceRun, PredictedTimes) {
    struct Row {
        double distance;
        double constantSeconds;
        double realisticSeconds;
        const char* constantText;
        const char* realisticText;
    };
    const Row rows[] = {
        {5, 809.19, 770.657, "13:29", "12:51"},
        {halfMarathon, 3414.38, 3598.60, "56:54", "59:59"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.distance << " km");
        EXPECT_NEAR(ConstantPaceTime(T0, D0, row.distance), row.constantSeconds, 5e-3);
        EXPECT_NEAR(RealisticPaceTime(T0, D0, row.distance, g), row.realisticSeconds, 5e-3);
        EXPECT_EQ(ConstantPaceTimeText(T0, D0, row.distance), row.constantText);
        EXPECT_EQ(RealisticPaceTimeText(T0, D0, row.distance, g), row.realisticText);
    }
}

// The realistic distance is D0 * (T / T0)^(1 / exponent). For an hour that is 10 * 2.22445^(1 /
// 1.0703893) = 21.1052 km.
TEST_F(ReferenceRun, PredictedDistances) {
    EXPECT_EQ(ConstantPaceDistanceText(T0, D0, 3600, true), " 22.24 km");
    EXPECT_NEAR(RealisticPaceDistance(T0, D0, 3600, g, true), 21.1052, 5e-5);
    EXPECT_EQ(RealisticPaceDistanceText(T0, D0, 3600, g, true), " 21.11 km");
    // Miles: the inputs stay kilometres, the result is in miles with mile units.
    EXPECT_NEAR(RealisticPaceDistance(T0, D0, 3600, g, false), 21.1052 / KmPerMile, 5e-5);
    EXPECT_EQ(ConstantPaceDistanceText(T0, D0, 3600, false), " 13.82 mi");
    // Below 0.8 of a unit the text changes to yards or metres: 120 s gives 0.4607 miles, times
    // 1760 is 811 yards.
    EXPECT_EQ(ConstantPaceDistanceText(T0, D0, 120, false), "811 yds");
    // At constant pace 60 s would give 371 m; the realistic model goes further because the time is
    // shorter than the reference time.
    EXPECT_EQ(RealisticPaceDistanceText(T0, D0, 60, g, true), "460 m");
}

TEST_F(ReferenceRun, ExponentOfTheRealisticModel) {
    // t = T0 (D / D0)^(1 + log2(1 + g)); for 5 % the exponent is 1.0703893.
    EXPECT_NEAR(1 + Log2(1 + g), 1.0703893, 5e-8);
    // The exponent below is rounded to seven decimals. At this distance that shifts the time of
    // about 7557 s by at most some 0.0005 s, which the tolerance of 0.001 allows.
    const double D = 42.195;
    EXPECT_NEAR(RealisticPaceTime(T0, D0, D, g), T0 * std::pow(D / D0, 1.0703893), 1e-3);
}

// At the reference point the ratio is 1, and 1 to any power is 1, so the correction has no effect
// there.
TEST_F(ReferenceRun, ReferencePointIsFixedInBothModels) {
    EXPECT_DOUBLE_EQ(ConstantPaceTime(T0, D0, D0), T0);
    EXPECT_NEAR(RealisticPaceTime(T0, D0, D0, g), T0, 1e-9);
    EXPECT_NEAR(RealisticPaceDistance(T0, D0, T0, g, true), D0, 1e-12);
}

// The two models differ by the factor (D / D0)^log2(1 + g). For a positive g it is below 1 when D
// < D0 and above 1 when D > D0; 9.99 and 10.01 test this close to the crossing.
TEST_F(ReferenceRun, RealisticIsFasterBelowAndSlowerAboveTheReference) {
    for (const double D : {0.4, 1.0, 5.0, 9.99}) {
        SCOPED_TRACE(D);
        EXPECT_LT(RealisticPaceTime(T0, D0, D, g), ConstantPaceTime(T0, D0, D));
    }
    for (const double D : {10.01, 21.0975, 100.0}) {
        SCOPED_TRACE(D);
        EXPECT_GT(RealisticPaceTime(T0, D0, D, g), ConstantPaceTime(T0, D0, D));
    }
}

// Holds while the exponent is not zero. Even g = -0.3 leaves 1 + log2(0.7) = 0.485. The tolerance
// grows with D, so short and long distances are held to the same relative precision.
TEST_F(ReferenceRun, DistanceIsTheInverseOfTime) {
    for (const double D : {0.1, 1.0, 5.0, 42.195, 160.9}) {
        for (const double correction : {-0.3, 0.0, 0.05, 0.2}) {
            SCOPED_TRACE(::testing::Message() << D << " km, g " << correction);
            const double T = RealisticPaceTime(T0, D0, D, correction);
            EXPECT_NEAR(RealisticPaceDistance(T0, D0, T, correction, true), D, D * 1e-12);
        }
    }
}

TEST_F(ReferenceRun, NoCorrectionEqualsConstantPace) {
    for (const double D : {0.4, 5.0, 21.0975, 100.0}) {
        SCOPED_TRACE(D);
        EXPECT_NEAR(RealisticPaceTime(T0, D0, D, 0), ConstantPaceTime(T0, D0, D), 1e-9);
        EXPECT_EQ(RealisticPaceTimeText(T0, D0, D, 0), ConstantPaceTimeText(T0, D0, D));
    }
    // The times reach from a distance shown in metres or yards (60 s, 0.37 km) to one above 100
    // units (36000 s, 222 km or 138 miles), so several text formats are compared.
    for (const double T : {60.0, 3600.0, 36000.0}) {
        SCOPED_TRACE(T);
        for (const bool isKm : {true, false})
            EXPECT_EQ(RealisticPaceDistanceText(T0, D0, T, 0, isKm),
                      ConstantPaceDistanceText(T0, D0, T, isKm));
    }
}

// The exponent needs log2(1 + g), which exists only for 1 + g > 0. So -0.99 still passes, -1 does
// not, and NaN is refused too.
TEST(Correction, MinusHundredPercentOrLessIsInvalid) {
    EXPECT_TRUE(IsValidCorrection(0.05));
    EXPECT_TRUE(IsValidCorrection(0));
    EXPECT_TRUE(IsValidCorrection(-0.99));
    EXPECT_FALSE(IsValidCorrection(-1));
    EXPECT_FALSE(IsValidCorrection(-1.5));
    EXPECT_FALSE(IsValidCorrection(std::nan("")));
}

TEST(Correction, MinusFiftyPercentGivesNoDistanceText) {
    // The time no longer depends on the distance, so no distance matches another time.
    EXPECT_EQ(RealisticPaceDistanceText(1618.38, 10, 3600, -0.5, true), "");
    // At the reference time itself all distances would match, so again none can be singled out and
    // the text stays empty.
    EXPECT_EQ(RealisticPaceDistanceText(1618.38, 10, 1618.38, -0.5, true), "");
}

TEST(Log2, IsTheBaseTwoLogarithm) {
    EXPECT_DOUBLE_EQ(Log2(8), 3);
    EXPECT_DOUBLE_EQ(Log2(0.5), -1);
    EXPECT_DOUBLE_EQ(Log2(1), 0);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/WaitPie.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace installer {
namespace {

TEST(WaitPie, GrowsByAnEighthPerTickAndStartsAgain) {
    WaitPie pie;
    // Right after creation: the one-eighth slice; step 0 (the seventh tick) is the full disc.
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2};
    for (int tick = 0; tick < int(std::size(expected)); ++tick) {
        EXPECT_EQ(pie.eighths(), expected[tick]) << "after " << tick << " ticks";
        pie.tick();
    }
}

TEST(WaitPie, SliceStartsAtTwelveAndGrowsClockwise) {
    WaitPie pie;
    // One eighth: from half past one (45 degrees) counter-clockwise to twelve o'clock.
    EXPECT_EQ(pie.startAngle(), 45 * 16);
    EXPECT_EQ(pie.spanAngle(), 45 * 16);
    for (int i = 0; i < 6; ++i)
        pie.tick();
    EXPECT_EQ(pie.eighths(), 7);
    EXPECT_EQ(pie.startAngle() + pie.spanAngle(), 90 * 16);
    pie.tick();
    EXPECT_EQ(pie.spanAngle(), 360 * 16);
}

TEST(WaitPie, BoxAndTextArea) {
    // The wait window's 300 x 150 client area.
    EXPECT_EQ(WaitPie::box({300, 150}), QRect(125, 85, 50, 50));
    EXPECT_EQ(WaitPie::textArea({300, 150}), QRect(0, 0, 300, 90));
}

} // namespace
} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/ProgressBarState.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace installer {
namespace {

struct Call {
    std::uint32_t done, total;
    bool force;
    std::optional<int> drawn; // nothing: the call draws nothing
};

std::ostream& operator<<(std::ostream& out, const Call& c) {
    return out << c.done << " of " << c.total << (c.force ? " forced" : "") << " -> "
               << (c.drawn ? std::to_string(*c.drawn) : std::string("nothing"));
}

void runCalls(std::initializer_list<Call> calls) {
    ProgressBarState state;
    int row = 0;
    for (const Call& c : calls)
        EXPECT_EQ(state.percentToDraw(c.done, c.total, c.force), c.drawn) << "call " << row++ << ": " << c;
}

TEST(ProgressBarState, DrawsOnlyWhenTheWholePercentChanges) {
    runCalls({
        {1, 1000, false, std::nullopt}, // 0 % is where the run starts: nothing to draw
        {1, 1000, true, 0},             // a repaint shows 0 %
        {9, 1000, false, std::nullopt},
        {10, 1000, false, 1},
        {19, 1000, false, std::nullopt},
        {19, 1000, true, 1}, // forced redraws the same percent
        {400, 1000, false, 40},
        {400, 1000, false, std::nullopt},
    });
}

TEST(ProgressBarState, EdgeCounters) {
    runCalls({
        {0, 1000, true, std::nullopt}, // done 0: the bar stays empty
        {5, 0, true, std::nullopt},    // total 0
        {1500, 1000, false, 100},      // declared sizes too small: 100 %
        {2000, 1000, false, std::nullopt},
        // A second process of the same run starts below the last value: it draws on a change.
        {100, 1000, false, 10},
    });
}

TEST(ProgressBarState, LargeInstallationsDoNotWrap) {
    // In 32 bits 3,000,000,000 × 100 wraps; the percent must still be 75.
    EXPECT_EQ(ProgressBarState::percentOf(3'000'000'000u, 4'000'000'000u), 75);
    EXPECT_EQ(ProgressBarState::percentOf(4'294'967'295u, 4'294'967'295u), 100);
    EXPECT_EQ(ProgressBarState::splitPoint(3'000'000'000u, 4'000'000'000u, 324), 243);
}

TEST(ProgressBarState, SplitPointAndText) {
    EXPECT_EQ(ProgressBarState::splitPoint(0, 1000, 324), 0);
    EXPECT_EQ(ProgressBarState::splitPoint(400, 1000, 324), 129); // truncated
    EXPECT_EQ(ProgressBarState::splitPoint(5000, 1000, 324), 324);
    EXPECT_EQ(ProgressBarState::percentText(0), QStringLiteral("  0%"));
    EXPECT_EQ(ProgressBarState::percentText(40), QStringLiteral(" 40%"));
    EXPECT_EQ(ProgressBarState::percentText(100), QStringLiteral("100%"));
}

} // namespace
} // namespace installer

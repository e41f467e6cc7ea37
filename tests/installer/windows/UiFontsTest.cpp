// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/UiFonts.h"

#include <gtest/gtest.h>

namespace {

using installer::CreateUiFont;
using installer::PointsToPixels;

TEST(UiFontsTest, PointsToPixelsRounds) {
    // Points, dots per inch and pixels, as points * dpi / 72: 10 at 96 is 13.3, so 13; 1 at 36 is
    // 0.5 and rounds up to 1, while 1 at 35 falls to 0. Negative sizes keep their sign.
    const int cases[][3] = {{9, 96, 12}, {10, 96, 13},  {45, 96, 60}, {1, 36, 1},
                            {1, 35, 0},  {-9, 96, -12}, {8, 120, 13}};
    for (const auto& c : cases)
        EXPECT_EQ(PointsToPixels(c[0], c[1]), c[2]) << c[0] << " pt at " << c[1];
}

TEST(UiFontsTest, CreateUiFont) {
    const std::optional<QFont> font = CreateUiFont(QStringLiteral("MS Sans Serif"), 9, true, true, 96);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pixelSize(), 12);
    EXPECT_EQ(font->weight(), QFont::Bold);
    EXPECT_TRUE(font->italic());
    EXPECT_EQ(CreateUiFont(QStringLiteral("Arial"), 10, false, false, 96)->weight(), QFont::Normal);
    // A resolution of 0 gives no font at all.
    EXPECT_FALSE(CreateUiFont(QStringLiteral("Arial"), 10, false, false, 0));
}

} // namespace

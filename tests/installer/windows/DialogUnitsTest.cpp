// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/DialogUnits.h"

#include <QFont>
#include <QFontMetrics>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>

namespace installer {
namespace {

TEST(DialogUnits, ConvertsTemplateRectangles) {
    const DialogUnits units(7, 14);
    EXPECT_EQ(units.x(206), 361); // 206 × 7 ÷ 4, rounded
    EXPECT_EQ(units.y(97), 170);
    // The percentage bar's frame at 10,58 with size 186 x 12.
    EXPECT_EQ(units.toPixels({10, 58, 186, 12}), QRect(18, 102, 326, 21));
}

// Four units across are one average character of the font, eight down one line of it: text laid
// out at design time fits the same template in any font, and a larger font makes it larger.
TEST(DialogUnits, FollowTheFont) {
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    std::optional<QSize> previous;
    for (const int pixels : {9, 12, 16, 24, 40}) {
        SCOPED_TRACE(pixels);
        QFont font;
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        const DialogUnits units = DialogUnits::fromFont(metrics);
        // Base units are whole pixels: each character may be off by half a pixel.
        EXPECT_NEAR(units.x(4 * int(alphabet.size())), metrics.horizontalAdvance(alphabet),
                    alphabet.size() / 2.0 + 1);
        EXPECT_GE(units.y(8), metrics.height());
        EXPECT_LE(units.y(8), metrics.height() + 1);
        const QSize box(units.x(200), units.y(100));
        if (previous) {
            EXPECT_GT(box.width(), previous->width());
            EXPECT_GT(box.height(), previous->height());
        }
        previous = box;
    }
}

} // namespace
} // namespace installer

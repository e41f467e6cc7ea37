#include "installer/windows/DialogUnits.h"

#include <QFont>
#include <QFontMetrics>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace installer {
namespace {

TEST(DialogUnits, ConvertsTemplateRectangles) {
    const DialogUnits units(7, 14);
    EXPECT_EQ(units.x(206), 361); // 206 × 7 ÷ 4, rounded
    EXPECT_EQ(units.y(97), 170);
    // The percentage bar's frame at 10,58 with size 186 x 12.
    EXPECT_EQ(units.toPixels({10, 58, 186, 12}), QRect(18, 102, 326, 21));
}

TEST(DialogUnits, FollowTheFont) {
    QFont small;
    small.setPixelSize(10);
    QFont large = small;
    large.setPixelSize(20);
    const DialogUnits a = DialogUnits::fromFont(QFontMetrics(small));
    const DialogUnits b = DialogUnits::fromFont(QFontMetrics(large));
    EXPECT_GT(a.baseX(), 0);
    EXPECT_GT(b.baseX(), a.baseX());
    EXPECT_EQ(a.baseY(), QFontMetrics(small).height());
}

} // namespace
} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
// The directory browser's layout at 96 and 120 pixels per inch, and with an explanation that
// needs more room than its 42 points.
#include "QtPrinters.h"

#include "installer/windows/BrowserLayout.h"

#include <gtest/gtest.h>

namespace {

using installer::BrowserGeometry;
using installer::BrowserLayout;
using installer::PointScale;

// Expected values are points × dpi / 72, rounded to whole pixels: 229 points of width give 305.33,
// so 305, at 96 dpi and 381.67, so 382, at 120. The list's top is 108 points plus 3 pixels that do
// not scale: 144 + 3 = 147 and 180 + 3 = 183. The buttons end one margin short of the right edge:
// 305 - 11 - 60 = 234.
TEST(BrowserLayout, ControlsInPoints) {
    struct Case {
        int dpi;
        QSize client;
        QRect edit, list, drives, ok, help;
        QPoint icon;
    };
    // bw = 45: client (45 + 184) x 264 points.
    const Case cases[] = {
        {96, {305, 352}, {11, 97, 284, 19}, {11, 147, 213, 112}, {11, 288, 192, 75}, {234, 147, 60, 24},
         {234, 216, 60, 24}, {249, 299}},
        {120, {382, 440}, {13, 121, 355, 23}, {13, 183, 267, 140}, {13, 360, 240, 93}, {294, 183, 75, 30},
         {294, 270, 75, 30}, {316, 381}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        const BrowserLayout layout(45, PointScale(c.dpi, c.dpi));
        EXPECT_EQ(layout.clientSize(), c.client);
        // Placed in the expected size, so a wrong clientSize() does not also upset the rectangles
        // checked below.
        const BrowserGeometry g = layout.place(c.client);
        EXPECT_EQ(g.selectedEdit, c.edit);
        EXPECT_EQ(g.directoryList, c.list);
        EXPECT_EQ(g.driveList, c.drives);
        EXPECT_EQ(g.ok, c.ok);
        EXPECT_EQ(g.help, c.help);
        EXPECT_EQ(g.icon, c.icon);
    }
}

TEST(BrowserLayout, ATallerExplanationMovesEverythingBelowItDown) {
    const PointScale scale(96, 96);
    const BrowserLayout plain(45, scale);
    // The third argument is extra height in pixels: it adds 20 at 96 dpi, where 20 points would
    // add 27.
    const BrowserLayout grown(45, scale, 20);
    EXPECT_EQ(grown.clientSize(), plain.clientSize() + QSize(0, 20));
    const BrowserGeometry a = plain.place(plain.clientSize());
    const BrowserGeometry b = grown.place(grown.clientSize());
    EXPECT_EQ(b.text, a.text.adjusted(0, 0, 0, 20));
    // The element type is deduced from the first pair, so that one has to name std::pair.
    for (const auto& [before, after] : {std::pair{a.selectedLabel, b.selectedLabel},
                                        {a.selectedEdit, b.selectedEdit},
                                        {a.directoryList, b.directoryList},
                                        {a.driveList, b.driveList},
                                        {a.ok, b.ok},
                                        {a.cancel, b.cancel},
                                        {a.help, b.help}})
        EXPECT_EQ(after, before.translated(0, 20));
    EXPECT_EQ(b.icon, a.icon + QPoint(0, 20));
    // Extra height must not change the width the text is wrapped at.
    EXPECT_EQ(grown.textWidth(), a.text.width());
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/MessageDialogLayout.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace installer {
namespace {

// Checks the dialog's pixel arithmetic without opening a window. A shape (text size, button count,
// help flag, source-field flag, button width in points) and a point scale go into the layout;
// clientSize gives the size it wants, and place puts the parts into a given client area.
struct SizeCase {
    const char* name;
    MessageDialogShape shape;
    QSize client;
};

// Width is the larger of the text plus 96 px (64 + 32) and one button width more than there are
// buttons, Help included. Three buttons and Help at 45 pt (60 px) need 5 * 60 = 300, more than 100
// + 96 = 196; a lone OK at 100 pt (133 px) needs 2 * 133 = 266. Height is 99 px plus the text
// height, counted as at least 32.
TEST(MessageDialogLayout, SizesItselfToTheText) {
    // At 96 pixels per inch: 48 pt across = 64 px, 74 pt down = 99 px, 22 pt down = 29 px.
    const SizeCase cases[] = {
        {"one short line still gets 74 pt + 32 px", {{100, 16}, 1, false, false, 45}, {196, 131}},
        {"a text of exactly 32 px", {{100, 32}, 1, false, false, 45}, {196, 131}},
        {"a taller text adds its height", {{240, 48}, 1, false, false, 45}, {336, 147}},
        {"the source field adds 22 pt", {{100, 16}, 1, false, true, 45}, {196, 160}},
        {"Yes, No, Cancel and Help need five button widths", {{100, 16}, 3, true, false, 45}, {300, 131}},
        {"a wide ExtraButtonWidth widens a short message", {{100, 16}, 1, false, false, 100}, {266, 131}},
        {"buttons that fit leave the width alone", {{300, 16}, 2, true, false, 45}, {396, 131}},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(MessageDialogLayout(c.shape, PointScale(96, 96)).clientSize(), c.client) << c.name;
}

TEST(MessageDialogLayout, PlacesIconTextAndButtons) {
    const MessageDialogLayout layout({{100, 16}, 1, false, false, 45}, PointScale(96, 96));
    const MessageDialogGeometry g = layout.place({196, 131});
    EXPECT_EQ(g.icon, QPoint(21, 27));
    // The 16 px text has its centre at y = 43, the same as a 32 px high box that starts at the
    // icon's y of 27.
    EXPECT_EQ(g.text, QRect(75, 35, 100, 16));
    ASSERT_EQ(g.buttons.size(), 1);
    EXPECT_EQ(g.buttons[0], QRect(68, 96, 60, 24)); // a single OK, centred
    EXPECT_TRUE(g.help.isNull());
    EXPECT_TRUE(g.sourceLabel.isNull());
}

TEST(MessageDialogLayout, HelpIsTheLastColumn) {
    // OK with help spreads two buttons: OK first, Help second.
    const MessageDialogLayout layout({{200, 16}, 1, true, false, 45}, PointScale(96, 96));
    // Here 98 is 296 / 3 and 148 is half the width. The column centres 98 and 196 move outward by
    // 16, so OK starts at 98 - 30 - 16 = 52 and Help at 196 - 30 + 16 = 182.
    const MessageDialogGeometry g = layout.place({296, 131});
    ASSERT_EQ(g.buttons.size(), 1);
    EXPECT_EQ(g.buttons[0].x(), 52); // f = 98, (98 - 148) / 3 = -16
    EXPECT_EQ(g.help, QRect(182, 96, 60, 24));
}

TEST(MessageDialogLayout, SourceFieldBelowTheText) {
    const MessageDialogLayout layout({{100, 16}, 2, false, true, 45}, PointScale(96, 96));
    const MessageDialogGeometry g = layout.place({196, 160});
    EXPECT_EQ(g.text.y(), 35); // centred over the area above the field and the buttons
    EXPECT_EQ(g.sourceLabel, QRect(11, 88, 53, 19));
    EXPECT_EQ(g.sourceEdit, QRect(75, 85, 111, 19));
    ASSERT_EQ(g.buttons.size(), 2);
    // The field pushes the buttons down by its 29 px, from 96 to 125, just as it raises the client
    // height from 131 to 160.
    EXPECT_EQ(g.buttons[0].y(), 125);
}

} // namespace
} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/MainWindowLayout.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace installer {
namespace {

// Checks the arithmetic that turns a window's shape, meaning its options, extra size, source field
// and help, into pixel rectangles, without opening a window. Heights and widths are reckoned in
// points and scaled by resolution, so at 96 dpi a point is 4/3 of a pixel. Most tests build a
// shape, ask the layout for its client size and place the controls in exactly that size. The
// expected numbers are therefore tied together: a change to one height moves every control below
// it.
struct AreaCase {
    int options;
    bool minOptions;
    int height;
};

TEST(MainWindowLayout, OptionsAreaHeight) {
    // With options the height is 28 + 12 for each: 1 gives 40, 7 gives 112 and 25 gives 328. The
    // minimum mask asks for room for at least four rows, so 3 options take 76 instead of 64, while
    // 4 or more are unaffected by it. No options give 8 either way.
    const AreaCase cases[] = {
        {0, false, 8}, {0, true, 8},  {1, false, 40},  {3, false, 64}, {3, true, 76},
        {4, true, 76}, {5, true, 88}, {7, false, 112}, {7, true, 112}, {25, false, 328},
    };
    for (const AreaCase& c : cases)
        EXPECT_EQ(optionsAreaHeight(c.options, c.minOptions), c.height)
            << c.options << " options, MinOptions " << (c.minOptions ? "set" : "empty");
}

struct SizeCase {
    const char* name;
    MainWindowShape shape;
    int dpiX, dpiY;
    QSize client;
};

TEST(MainWindowLayout, ClientSizeFromPoints) {
    MainWindowShape three;
    three.optionCount = 3;
    three.hasMinOptions = true;
    MainWindowShape seven;
    seven.optionCount = 7;
    MainWindowShape withSource = three;
    withSource.showSourceDir = true;
    MainWindowShape extra;
    extra.extraWidth = 52;
    extra.extraHeight = 20;
    // Points times dpi / 72, rounded to the nearest pixel: 248 x 96 / 72 = 330.67 gives 331, and
    // 236 points high gives 315. The source field adds 22 points, 236 to 258. In the last case 248
    // points at 120 dpi give 413 and 236 at 144 dpi give 472, so a mix-up of the axes would show.
    const SizeCase cases[] = {
        {"no options", {}, 96, 96, {331, 224}},                   // 248 x (8 + 160) points
        {"three options, MinOptions", three, 96, 96, {331, 315}}, // 248 x 236
        {"seven options", seven, 96, 96, {331, 363}},             // 248 x 272
        {"source field", withSource, 96, 96, {331, 344}},         // 248 x 258
        {"extra width and height", extra, 96, 96, {400, 251}},    // 300 x 188
        {"each axis its own resolution", three, 120, 144, {413, 472}},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(MainWindowLayout(c.shape, PointScale(c.dpiX, c.dpiY)).clientSize(), c.client) << c.name;
}

struct RectCase {
    const char* control;
    QRect actual;
    QRect expected;
};

// An expected {} is a null rectangle, the layout's sign that the shape has no such control.
void expectRects(const char* shapeName, std::initializer_list<RectCase> cases) {
    for (const RectCase& c : cases)
        EXPECT_EQ(c.actual, c.expected) << shapeName << ": " << c.control;
}

TEST(MainWindowLayout, ThreeOptionsWithMinimumButtons) {
    MainWindowShape shape;
    shape.optionCount = 3;
    shape.hasMinOptions = true;
    const MainWindowLayout layout(shape, PointScale(96, 96));
    const MainWindowGeometry g = layout.place(layout.clientSize());
    EXPECT_EQ(g.icon, QPoint(21, 21));
    // An assertion that stops the test, since options 0 and 2 are indexed right below.
    ASSERT_EQ(g.options.size(), 3);
    // Option rows are 12 points, 16 pixels, apart: 96, 112, 128. The group box is 91 high, and the
    // controls under it sit 91 lower than in a window without options: the required label at 104 +
    // 91 = 195, the destination edit at 149 + 91 = 240 and Install at 189 + 91 = 280.
    expectRects("three options", {
                                     {"text", g.text, {75, 11, 246, 53}},
                                     {"group box", g.optionsGroup, {11, 75, 310, 91}},
                                     {"option 1", g.options[0], {21, 96, 218, 16}},
                                     {"option 3", g.options[2], {21, 128, 218, 16}},
                                     {"Normal", g.normal, {250, 96, 60, 24}},
                                     {"Minimum", g.minimum, {250, 131, 60, 24}},
                                     {"black line", g.blackLine, {}},
                                     {"required label", g.requiredLabel, {54, 195, 171, 19}},
                                     {"required value", g.requiredValue, {235, 195, 53, 19}},
                                     {"required unit", g.requiredUnit, {299, 195, 21, 19}},
                                     {"free label", g.freeLabel, {54, 214, 171, 19}},
                                     {"free value", g.freeValue, {235, 214, 53, 19}},
                                     {"source label", g.sourceLabel, {}},
                                     {"source edit", g.sourceEdit, {}},
                                     {"destination label", g.destinationLabel, {11, 243, 75, 19}},
                                     {"destination edit", g.destinationEdit, {96, 240, 154, 19}},
                                     {"destination browse", g.destinationBrowse, {260, 238, 60, 24}},
                                     {"Install", g.install, {62, 280, 60, 24}},
                                     {"Exit", g.exit, {208, 280, 60, 24}},
                                     {"Help", g.help, {}},
                                 });
}

TEST(MainWindowLayout, NoOptionsGivesTheBlackLine) {
    // A default shape has no options, no source field and no help, so these are the base positions
    // from which the other tests' offsets can be reckoned.
    const MainWindowLayout layout({}, PointScale(96, 96));
    const MainWindowGeometry g = layout.place(layout.clientSize());
    EXPECT_TRUE(g.options.isEmpty());
    expectRects("no options", {
                                  {"black line", g.blackLine, {11, 75, 310, 1}},
                                  {"group box", g.optionsGroup, {}},
                                  {"Normal", g.normal, {}},
                                  {"required label", g.requiredLabel, {54, 104, 171, 19}},
                                  {"destination edit", g.destinationEdit, {96, 149, 154, 19}},
                                  {"Install", g.install, {62, 189, 60, 24}},
                              });
}

TEST(MainWindowLayout, OptionsWithoutMinOptionsHaveNoNormalAndMinimum) {
    MainWindowShape shape;
    shape.optionCount = 7;
    // hasMinOptions is left unset, and that alone takes away both buttons, Normal as well as
    // Minimum.
    const MainWindowLayout layout(shape, PointScale(96, 96));
    const MainWindowGeometry g = layout.place(layout.clientSize());
    EXPECT_EQ(g.options.size(), 7);
    EXPECT_TRUE(g.normal.isNull());
    EXPECT_TRUE(g.minimum.isNull());
    EXPECT_EQ(g.optionsGroup, QRect(11, 75, 310, 139)); // 104 points
}

struct OptionWidthCase {
    bool minOptions;
    int option; // 1-based
    int width;
};

TEST(MainWindowLayout, OptionsTakeTheRoomTheMaskButtonsLeave) {
    // 331 pixels across: beside the buttons 331 - 113 (85 points), elsewhere 331 - 43 (32).
    const OptionWidthCase cases[] = {
        {true, 1, 218}, {true, 4, 218}, {true, 5, 288}, {true, 7, 288}, {false, 1, 288}, {false, 7, 288},
    };
    for (const OptionWidthCase& c : cases) {
        MainWindowShape shape;
        shape.optionCount = 7;
        shape.hasMinOptions = c.minOptions;
        const MainWindowLayout layout(shape, PointScale(96, 96));
        const MainWindowGeometry g = layout.place(layout.clientSize());
        const QRect option = g.options[c.option - 1];
        EXPECT_EQ(option.width(), c.width) << "option " << c.option << ", MinOptions " << c.minOptions;
        // For the widest option this compares 21 + 288 - 1 = 308 with 11 + 310 - 1 = 320, as
        // QRect::right is the last pixel inside.
        EXPECT_LT(option.right(), g.optionsGroup.right());
        if (c.minOptions)
            EXPECT_FALSE(option.intersects(g.normal) || option.intersects(g.minimum))
                << "option " << c.option;
    }
}

struct FitAcrossCase {
    const char* name;
    int buttonWidth;
    int extraWidth;
    bool help;
    SpaceLineWidths space;
    bool grows;
};

TEST(MainWindowLayout, ANarrowWindowGrowsUntilButtonsAndSpaceLinesFit) {
    // Button and extra widths are points, the space widths pixels. Buttons of 105 points are 140
    // pixels: two need 280, but a window of 248 - 40 = 208 points has only 277, and three need 420
    // where the drawn window has 331. Both must grow.
    const FitAcrossCase cases[] = {
        {"as drawn", 45, 0, false, {165, 84}, false},
        {"as drawn with help", 45, 0, true, {165, 84}, false},
        {"wider than drawn", 45, 60, true, {165, 84}, false},
        {"narrow with wide buttons", 105, -40, false, {165, 84}, true},
        {"wide buttons and help", 105, 0, true, {165, 84}, true},
        {"a wide font's captions", 45, 0, false, {260, 130}, true},
    };
    const PointScale scale(96, 96);
    for (const FitAcrossCase& c : cases) {
        MainWindowShape shape;
        shape.buttonWidth = c.buttonWidth;
        shape.extraWidth = c.extraWidth;
        shape.helpAvailable = c.help;
        // Replaces the requested extra width by one that is enough; when the window already fits,
        // the request must not be raised.
        shape.extraWidth = extraWidthToFit(shape, scale, c.space);
        EXPECT_EQ(shape.extraWidth > c.extraWidth, c.grows) << c.name;
        const MainWindowLayout layout(shape, scale);
        const MainWindowGeometry g = layout.place(layout.clientSize());
        const int margin = scale.x(8);
        // The figure is aligned right, so a wide one reaches out to the left of its field. In the
        // drawn window the field ends at 235 + 53 = 288 and a figure of 84 starts at 204. Less the
        // margin of 11 and the label's 171, 22 pixels remain on the left. A caption of 260 with a
        // figure of 130 would not fit.
        const int figureLeft =
            g.requiredValue.right() + 1 - std::max(c.space.figure, g.requiredValue.width());
        EXPECT_GE(figureLeft - margin - std::max(c.space.caption, g.requiredLabel.width()), margin) << c.name;
        QList<QRect> buttons{g.install, g.exit};
        if (c.help)
            buttons << g.help;
        EXPECT_GE(buttons.first().left(), 0) << c.name;
        EXPECT_LE(buttons.last().right(), layout.clientSize().width()) << c.name;
        for (int i = 1; i < buttons.size(); ++i)
            EXPECT_FALSE(buttons[i].intersects(buttons[i - 1])) << c.name << ", button " << i + 1;
    }
}

TEST(MainWindowLayout, OnlyTwentyOptionButtons) {
    MainWindowShape shape;
    shape.optionCount = 25;
    // The size is given outright here, as place does not insist on clientSize. The count of
    // buttons stops at MaxOptionButtons, though the area height goes on growing with the number of
    // options.
    const MainWindowGeometry g = MainWindowLayout(shape, PointScale(96, 96)).place({331, 600});
    EXPECT_EQ(g.options.size(), MaxOptionButtons);
}

TEST(MainWindowLayout, SourceFieldHelpAndHiddenBrowse) {
    MainWindowShape shape;
    shape.showSourceDir = true;
    shape.helpAvailable = true;
    const MainWindowLayout layout(shape, PointScale(96, 96));
    const QSize client = layout.clientSize();
    // 248 x (8 + 160 + 22) points. The destination row moves down by the same 22 points, 29
    // pixels: its label goes from 152 to 181.
    ASSERT_EQ(client, QSize(331, 253));
    const MainWindowGeometry g = layout.place(client);
    expectRects("source and help", {
                                       {"source label", g.sourceLabel, {11, 152, 75, 19}},
                                       {"source edit", g.sourceEdit, {96, 149, 154, 19}},
                                       {"source browse", g.sourceBrowse, {260, 146, 60, 24}},
                                       {"destination label", g.destinationLabel, {11, 181, 75, 19}},
                                       {"required label", g.requiredLabel, {54, 104, 171, 19}},
                                       // Three buttons: the middle one centred (less truncation).
                                       {"Install", g.install, {32, 218, 60, 24}},
                                       {"Exit", g.exit, {134, 218, 60, 24}},
                                       {"Help", g.help, {236, 218, 60, 24}},
                                   });

    // Without Browse buttons the fields take over their room: 96 + 224 = 320, just where the
    // buttons ended at 260 + 60. The rows stay at the same heights.
    shape.browseShown = false;
    const MainWindowGeometry hidden = MainWindowLayout(shape, PointScale(96, 96)).place(client);
    expectRects("browse hidden", {
                                     {"source edit", hidden.sourceEdit, {96, 149, 224, 19}},
                                     {"destination edit", hidden.destinationEdit, {96, 178, 224, 19}},
                                     {"source browse", hidden.sourceBrowse, {}},
                                     {"destination browse", hidden.destinationBrowse, {}},
                                 });
}

TEST(MainWindowLayout, WidenToFitKeepsTheAlignedEdge) {
    // The label spans 54 to 225. Already wider than 120, it stays as it is. For 180 the
    // right-aligned one keeps 225 and starts at 225 - 180 = 45, while the left-aligned one keeps
    // 54.
    const QRect label(54, 195, 171, 19);
    EXPECT_EQ(widenToFit(label, 120, true), label);
    EXPECT_EQ(widenToFit(label, 180, true), QRect(45, 195, 180, 19));
    EXPECT_EQ(widenToFit(label, 180, false), QRect(54, 195, 180, 19));
}

} // namespace
} // namespace installer

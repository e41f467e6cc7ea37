// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/PlaceWindow.h"

#include <gtest/gtest.h>

namespace {

using installer::windowPosition;

// A table of modes and expected corners checks windowPosition; modes 5 and -1 give the origin.
struct PlaceCase {
    int mode;
    QPoint position;
};

TEST(PlaceWindowTest, Modes) {
    // 640 x 480 screen: margin = 480 / 5 - 60 = 36.
    const QSize window(200, 100);
    const QSize screen(640, 480);
    // Mode 3 ends at the right margin: 640 - 200 - 36 = 404. Mode 4: 480 - 100 - 36 = 344.
    const PlaceCase cases[] = {
        {0, {220, 190}}, {1, {36, 190}}, {2, {220, 36}}, {3, {404, 190}},
        {4, {220, 344}}, {5, {0, 0}},    {-1, {0, 0}},
    };
    for (const PlaceCase& c : cases)
        EXPECT_EQ(windowPosition(window, screen, c.mode), c.position) << c.mode;
}

} // namespace

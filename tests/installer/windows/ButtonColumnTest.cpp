// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/ButtonColumn.h"

#include <gtest/gtest.h>

namespace installer {
namespace {

struct ColumnCase {
    int k, n, w, total;
    int left;
};

std::ostream& operator<<(std::ostream& out, const ColumnCase& c) {
    return out << "ButtonColumn(" << c.k << ", " << c.n << ", " << c.w << ", " << c.total << ") = " << c.left;
}

TEST(ButtonColumn, SpreadsButtonsAwayFromTheMiddle) {
    const ColumnCase cases[] = {
        // Two buttons: centres at 5/18 and 13/18 of the width.
        {1, 2, 60, 360, 70},
        {2, 2, 60, 360, 230},
        // Three buttons: the middle one centred exactly, the others pushed out by a quarter.
        {1, 3, 60, 400, 45},
        {2, 3, 60, 400, 170},
        {3, 3, 60, 400, 295},
        // A single button is centred.
        {1, 1, 60, 196, 68},
        // Divisions truncate toward zero, also for the negative offset of the left button.
        {1, 2, 61, 331, 62},
        {2, 2, 61, 331, 208},
        {1, 3, 60, 331, 32},
        {3, 3, 60, 331, 236},
    };
    for (const ColumnCase& c : cases)
        EXPECT_EQ(ButtonColumn(c.k, c.n, c.w, c.total), c.left) << c;
}

} // namespace
} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/ButtonColumn.h"

namespace installer {

// Computes a button's left edge from its even share of the width; three buttons 50 wide over 400
// pixels start at 50, 175 and 300.
int ButtonColumn(int k, int n, int w, int total) {
    const int f = k * (total / (n + 1));
    if (2 * k == n + 1)
        return f - w / 2;
    return f + (f - total / 2) / (n + 1) - w / 2;
}

} // namespace installer

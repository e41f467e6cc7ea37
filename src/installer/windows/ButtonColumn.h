// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace installer {

// Left edge of button k (1 … n) of n buttons of width w spread over total pixels. Each centre
// is pushed away from the middle by 1/(n + 1) of its distance from it; the middle button of an
// odd count stays centred. Integer arithmetic, division truncating toward zero.
int ButtonColumn(int k, int n, int w, int total);

} // namespace installer

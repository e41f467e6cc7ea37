// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The decisions of the percentage bar, apart from any painting: whether a call draws, which
// percent it shows, where the filled part ends and the text it shows. The last drawn whole
// percent lives for the whole run, so a second copy process redraws only when the value
// changes or the dialog repaints (forced).

#include <QString>

#include <cstdint>
#include <optional>

namespace installer {

class ProgressBarState {
public:
    // The percent to draw for done of total, or nothing. Done above total counts as total;
    // done or total 0 draws nothing; an unforced call at the last drawn percent draws nothing.
    // A call that draws remembers its percent.
    std::optional<int> percentToDraw(std::uint32_t done, std::uint32_t total, bool force);
    int lastDrawn() const { return m_lastDrawn; }

    // Whole percent of done in total (done above total counts as total; total 0 gives 0).
    static int percentOf(std::uint32_t done, std::uint32_t total);
    // The column where the filled part ends in a bar whose right edge is barRight.
    static int splitPoint(std::uint32_t done, std::uint32_t total, int barRight);
    // "%3d%%": four characters below 100 %.
    static QString percentText(int percent);

private:
    int m_lastDrawn = 0;
};

} // namespace installer

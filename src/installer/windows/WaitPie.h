// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The turning pie of the wait window: a step 0 … 7 picks the slice, which grows clockwise from
// twelve o'clock by one eighth per tick, step 0 being the full disc. The pie advances only
// when start-up finishes a piece of work, never by a timer.

#include <QRect>
#include <QSize>

namespace installer {

class WaitPie {
public:
    // The window draws its first picture as for a tick at step 1: the one-eighth slice.
    WaitPie() { tick(); }

    void tick();
    // Eighths of the disc the current picture fills, 1 … 8.
    int eighths() const { return m_shown == 0 ? 8 : m_shown; }
    // The slice in Qt's angles (1/16 degree, counter-clockwise from three o'clock): it runs
    // counter-clockwise from its start to twelve o'clock.
    int startAngle() const { return (90 - 45 * eighths()) * 16; }
    int spanAngle() const { return 45 * eighths() * 16; }

    // 50 × 50 pixels centred across, its bottom 15 pixels above the client area's bottom.
    static QRect box(QSize client);
    // The text's area: the client area without its lowest 60 pixels.
    static QRect textArea(QSize client);

private:
    int m_step = 1;
    int m_shown = 1;
};

} // namespace installer

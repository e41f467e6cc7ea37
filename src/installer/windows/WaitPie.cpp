// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/WaitPie.h"

namespace installer {

// Steps the pie and lays out its window; tick() shows the stored step before moving it on, with 7
// wrapping to 0.
void WaitPie::tick() {
    m_shown = m_step;
    m_step = (m_step + 1) % 8;
}

QRect WaitPie::box(QSize client) {
    const int centre = client.width() / 2;
    // QRect's corner points are inclusive, hence the -1.
    return QRect(QPoint(centre - 25, client.height() - 65),
                 QPoint(centre + 25 - 1, client.height() - 15 - 1));
}

QRect WaitPie::textArea(QSize client) {
    return {0, 0, client.width(), client.height() - 60};
}

} // namespace installer

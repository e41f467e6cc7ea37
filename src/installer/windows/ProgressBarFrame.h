// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status dialog's percentage bar (its black frame, control 105): the part done in the bar
// colour, the rest white, and the percent "%3d%%" in the middle, drawn in two colours split at
// the bar's edge. Whether a new figure is drawn at all is ProgressBarState's decision. Screen
// readers see a progress bar whose value is the latest percent.

#include "installer/windows/ProgressBarState.h"

#include <QColor>
#include <QFrame>

#include <cstdint>

namespace installer {

class ProgressBarFrame : public QFrame {
    Q_OBJECT
public:
    // state holds the last drawn percent for the whole run and outlives the frame.
    ProgressBarFrame(ProgressBarState& state, QColor barColour, QWidget* parent = nullptr);

    // The copy's figures. An unforced call repaints only when the whole percent changed;
    // a forced one always does.
    void drawProgress(std::uint32_t done, std::uint32_t total, bool force);
    // The whole percent of the latest figures, whether drawn yet or not.
    int percent() const { return ProgressBarState::percentOf(m_done, m_total); }
    // The percent on show, empty while the bar is empty.
    QString shownText() const { return m_shownText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProgressBarState& m_state;
    QColor m_barColour;
    std::uint32_t m_done = 0;
    std::uint32_t m_total = 0;
    QString m_shownText;
};

} // namespace installer

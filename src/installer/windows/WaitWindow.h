// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wait window "OstrelWait" of start-up: "Initializing Install..." over a pie that turns by
// one eighth each time start-up finishes a step (advance()), not by a timer.

#include "installer/windows/WaitPie.h"

#include <QFrame>

namespace installer {

class WaitWindow : public QFrame {
    Q_OBJECT
public:
    explicit WaitWindow(const QFont& font, QWidget* parent = nullptr);

    // Places and shows itself, with the first slice.
    void start();
    // One step of start-up is done: the next slice, painted at once.
    void advance();
    int eighths() const { return m_pie.eighths(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect pieBox() const;
    WaitPie m_pie;
    QString m_text;
};

} // namespace installer

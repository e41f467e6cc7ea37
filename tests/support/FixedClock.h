// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clock that stays on the date a test gives it.

#include "platform/Clock.h"

namespace platform {

class FixedClock : public Clock {
public:
    explicit FixedClock(QDate date) : m_date(date) {}
    QDate today() const override { return m_date; }
    void setToday(QDate date) { m_date = date; }

private:
    QDate m_date;
};

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Today's date, behind an interface so that tests can fix it.

#include <QDate>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
};

class SystemClock : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
};

} // namespace platform

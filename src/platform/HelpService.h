// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Help: a topic per context number of a help file, and the keyword search.

#include <QString>

namespace platform {

class HelpService {
public:
    virtual ~HelpService() = default;
    // helpFile is the DOS path the program names ("C:\KALVORA\KALVORA3.HLP").
    virtual void showContext(const QString& helpFile, int context) = 0;
    virtual void searchKeyword(const QString& helpFile, const QString& partialKey) = 0;
};

} // namespace platform

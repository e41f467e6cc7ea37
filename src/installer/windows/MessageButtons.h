// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The buttons a message dialog style code asks for: the set in the low 4 bits, the default
// button bit and the source-field bit.

#include <QList>

namespace installer {

struct MessageButtons {
    QList<int> buttons;   // button numbers (the dialog's results), left to right
    int defaultIndex = 0; // index into buttons
    bool sourceField = false;

    static MessageButtons fromStyle(unsigned style);
};

// String table number of a button's caption ("&OK" 903 … "&No" 906, "&Help" 902).
int buttonCaptionId(int button);

} // namespace installer

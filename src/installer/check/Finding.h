// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One fault the script checker found, and where.

#include <QString>

namespace installer::check {

struct Finding {
    int line = 0;  // of the script, from 1; 0 when no line of it is to blame
    QString where; // "[FileCopy] 3", "[FileCopys]": the section and key it is about
    QString message;
};

} // namespace installer::check

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer's string table: every text it shows, by number (401-429 errors, 501-513
// code-page names, 601-650 window texts and notices, 701-769 file error texts, 801-809 LZ error
// texts, 900-913 button captions). A number without a text gives an empty string.

#include <QString>

namespace installer {

QString tableText(int id);

} // namespace installer

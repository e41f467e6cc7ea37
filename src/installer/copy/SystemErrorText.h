// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts the copy engine's messages carry for a failure: the system file error texts by
// DOS code (the host's errors are mapped onto those codes by the file service), and the LZ
// library's texts by its negative codes (from the core, which the start-up's copies share).

#include "installer/core/LzErrorText.h"

#include <QString>

namespace installer {

// 1-13 and 15-36: string 700 + code; 50-72: 687 + code; 80-88: 680 + code; else 769.
QString systemErrorText(int dosCode);
// A message about a source file with the file's DOS path after it, set apart as the table's
// own messages set a name apart: an author must learn which of a set's files is at fault.
QString aboutSourceFile(const QString& text, const QString& source);

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts past what the installer reads of them, and texts holding control characters.

namespace installer::check {

class CheckedScript;

void checkTexts(CheckedScript& script);

} // namespace installer::check

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names the installer never reads: lines before any section, sections and keys it does not know
// (with the known name a misspelt one was most likely meant to be), and sections and keys that
// appear again, of which only the first is read.

namespace installer::check {

class CheckedScript;

void checkNames(CheckedScript& script);

} // namespace installer::check

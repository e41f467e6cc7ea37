// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader is told about the installer's self-drawn controls: the message text is
// static text (not an empty filler), the percentage bar a progress bar with its value.

namespace installer {

// Installs the factory for them once; their constructors call it.
void useAccessibleRoles();

} // namespace installer

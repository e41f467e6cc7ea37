// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The starter lists (common race distances, grid rows for a few times): what Kalvora shows
// while it has no settings file, and what its installation set writes into a new one.

#include <QByteArray>

namespace settings {

// The starter settings as the text of a settings file, with CR LF line ends as the program
// writes them.
QByteArray starterSettings();

} // namespace settings

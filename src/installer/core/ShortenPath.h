// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Path display helpers of the installer's windows.

#include "installer/script/ContinueFlag.h"

#include <QString>

namespace installer {

// Rewrites a long DOS path for display: its first character, ":\...", and its tail from the
// first backslash at or after position max(length - limit, 3). A path shorter than limit,
// or one without such a backslash, stays as it is. Fails (false, path unchanged) for a path
// of more than 400 characters and for one whose second character is not ":" and whose third
// is not "\"; otherwise reports the continue flag.
bool ShortenPath(QString& path, int limit, const ContinueFlag& flag);

} // namespace installer

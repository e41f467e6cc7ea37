// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Temporary files that a writer holds locked (flock) for as long as it works on them: one that
// no process holds any more was left by a writer that was killed, and may go.

#include <QString>

namespace platform {

// Whether candidate is prefix followed by length letters and digits: a temporary name.
bool isRandomNameAfter(const QString& prefix, int length, const QString& candidate);

// Removes the regular file at hostPath (never through a link) when it is this user's and no
// process holds its lock;
// true when nothing is left under that name afterwards.
bool removeIfAbandoned(const QString& hostPath);

} // namespace platform

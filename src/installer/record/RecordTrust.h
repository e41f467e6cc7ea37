// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether an installation record may be believed by the user about to uninstall from it. An
// uninstall removes and rewrites what the record names, with the rights of whoever runs it; a
// record that anyone else could have written (or put in place) would let them choose what goes.
// As ssh does for authorized_keys: the record and every folder above it must belong to the
// running user or to root, and none of them may be writable by group or others. A folder that
// everyone may write with the sticky bit (/tmp) passes: nobody can rename or remove what is
// not theirs in it.

#include <QString>

#include <optional>

namespace platform {
class PathInspector;
}

namespace installer {

// Why the record at recordHostPath is not to be trusted ("INSTALL.LOG belongs to user 1001,
// not to you or root"), or nothing when it is.
std::optional<QString> recordDistrust(const QString& recordHostPath,
                                      const platform::PathInspector& inspector);

} // namespace installer

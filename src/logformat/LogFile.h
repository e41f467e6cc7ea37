// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Appending to a text file so that a failure leaves no trace: either all the bytes land after
// the file's earlier content, or the file keeps its old length.

#include <QByteArray>
#include <QString>

#include <optional>

namespace logformat {

// Creates the file and any missing folder on its way; writes the bytes in one append and
// checks the new length. When the file's last line has no line break, CR LF goes first, so
// that the bytes start a line of their own. Empty on success, else the reason (no path in it:
// callers name the file the way the user knows it).
std::optional<QString> AppendToFile(const QString& hostPath, const QByteArray& bytes);

} // namespace logformat

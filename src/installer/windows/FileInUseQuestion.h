// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The uninstall's question about a file a running program uses: which file, which program (when
// known), and Retry (the user has ended the program: look again) or Skip (keep the file; the
// record keeps it for the next uninstall).

#include <QString>

class QMessageBox;

namespace installer {

// The question as a message box (object name "FileInUse", buttons "Retry" and "Skip"), not
// shown yet.
QMessageBox* fileInUseQuestion(const QString& path, const QString& holder);

// Shows the question and waits; true for Retry.
bool askToRetryFileInUse(const QString& path, const QString& holder);

} // namespace installer

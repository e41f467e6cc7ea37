// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's shared-mime-info database ($XDG_DATA_HOME/mime): its packages folder holds the type
// definitions, and update-mime-database generates everything else from them (the caches, the
// lists, a folder per media type with a file per type).

#include <QString>

namespace platform {

class ProgramStarter;

// Rebuilds the database of mimeFolder from its packages where the host has update-mime-database,
// waiting for it; false when it could not run.
bool rebuildMimeDatabase(ProgramStarter& starter, const QString& mimeFolder);

// Removes the media type folders ("application", "text") the database no longer fills: the
// rebuild empties the folder of a type that is gone but leaves it. The packages folder stays.
void removeEmptyMediaFolders(const QString& mimeFolder);

// True when mimeFolder holds nothing but what update-mime-database generates once no package is
// left: its cache and list files, and folders with nothing in them. Links and anything else
// (a package, a file of another program) make it false.
bool holdsOnlyGeneratedMimeFiles(const QString& mimeFolder);

// Removes mimeFolder whole when holdsOnlyGeneratedMimeFiles says so; true when it is gone.
bool removeGeneratedMimeFolder(const QString& mimeFolder);

} // namespace platform

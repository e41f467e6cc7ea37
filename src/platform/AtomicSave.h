// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a file's whole contents so that a crash or a kill at any moment leaves either the
// old or the new contents under its name. The bytes go to a temporary file in the same folder,
// are flushed to disk, and the temporary file is renamed over the file. The writer holds a lock
// on its temporary file for as long as it exists, so a temporary file that a killed writer left
// behind (named "<file>.~save-XXXXXXXX") is known by its name and by being held by no process:
// the next save of that file removes it.

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// Whether candidate (a file name without folder) is a save's temporary file of fileName.
bool isSaveTemporaryOf(const QString& fileName, const QString& candidate);

// What a symbolic link at the file's name does to a save.
enum class LinkAtName {
    // Followed and kept when its own user or root made it (a settings file the user keeps
    // elsewhere); one that another user made is refused, so nobody can aim a save at a file of
    // their choosing.
    FollowTrusted,
    // Replaced by the file itself, whoever made it: what it points to is never written.
    Replace,
};

// Whether a save looks for its file's left temporaries itself (a listing of the whole folder), or
// its caller has swept the folder already (see removeStaleSaveTemporaries).
enum class LeftTemporaries { Remove, AlreadySwept };

// Replaces (or creates) the file at hostPath, whose folder must exist. An existing file keeps
// its permission bits; one that this process may not write is refused. Empty on success, else
// the reason in words, without the path ("The file is read-only", "The disk is full").
std::optional<QString> saveAtomically(const QString& hostPath, const QByteArray& bytes,
                                      LinkAtName link = LinkAtName::FollowTrusted,
                                      LeftTemporaries left = LeftTemporaries::Remove);

// Removes, in one listing of the folder, the temporary files that killed saves of any of its
// files left behind: what a writer of many files into one folder does once before its saves,
// rather than one listing a save.
void removeStaleSaveTemporaries(const QString& folder);

} // namespace platform

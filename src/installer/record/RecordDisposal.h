// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What becomes of the record at the end of an uninstall: with something left to do it stays,
// holding only that; otherwise it goes, and the folders the installation made that hold only it
// go with it. Where they do, the record first moves beside the topmost of them ("parked"), so
// that a kill at any moment leaves a record that the next uninstall finds and finishes from.

#include "installer/record/InstallRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class DriveMap;
}

namespace installer {

class UndoJournal;

// Rewrites the record at recordHostPath with what the journal leaves to do: the files left in
// use, the entries whose undo failed, and the directories.
void keepRecordOfWhatIsLeft(const QString& recordHostPath, const QList<RecordEntry>& entries,
                            UndoJournal& journal);

// The folders the installation made that hold the record and nothing else, innermost first.
QStringList foldersHoldingRecord(const platform::DriveMap& drives, const QString& recordHostPath,
                                 const QList<RecordEntry>& entries, UndoJournal& journal);

// Removes the record and, parking it first, the folders that hold only it.
void removeRecord(const platform::DriveMap& drives, const QString& recordHostPath, const QStringList& holding,
                  UndoJournal& journal);

// Where an uninstall puts the record while it removes folder, the topmost that holds it:
// "<parent>/.<folder name>.uninstalling.<record name>".
QString parkedRecordPath(const QString& folder, const QString& recordName);

// Where a killed uninstall left the record of this place, if it did: beside the folder it was
// removing, the record's own folder or one above it.
std::optional<QString> parkedRecord(const QString& record);

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/record/RecordDisposal.h"

#include "installer/record/UndoJournal.h"
#include "platform/AtomicSave.h"
#include "platform/DriveMap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>

namespace installer {

// Ends an uninstall's dealings with its record, either by rewriting it with the entries still to
// be undone or by deleting it along with the folders it alone keeps from being empty. For the
// second, the folder list is worked out first and handed to the removal, which relies on its
// innermost-first order. A later uninstall can find a record stranded midway, because the search
// builds the same parked name as the removal. Outcomes go into the journal's report and log.
void keepRecordOfWhatIsLeft(const QString& recordHostPath, const QList<RecordEntry>& entries,
                            UndoJournal& journal) {
    QList<RecordEntry> left;
    for (const RecordEntry& entry : entries) {
        if (entry.kind == RecordEntry::Kind::Directory)
            left << entry;
    }
    // The files after the directories that hold them, as an installation records them.
    for (auto it = journal.left().crbegin(); it != journal.left().crend(); ++it)
        left << *it;
    if (const std::optional<QString> failure =
            platform::saveAtomically(recordHostPath, recordText(left), platform::LinkAtName::Replace)) {
        journal.log(
            QStringLiteral("Cannot keep the installation record %1: %2").arg(recordHostPath, *failure));
        journal.report().failures << QStringLiteral("%1: %2").arg(recordHostPath, *failure);
        return;
    }
    journal.log(
        QStringLiteral("The installation record %1 keeps what is left to do; uninstall again once the "
                       "program has ended or the fault is mended")
            .arg(recordHostPath));
}

QStringList foldersHoldingRecord(const platform::DriveMap& drives, const QString& recordHostPath,
                                 const QList<RecordEntry>& entries, UndoJournal& journal) {
    // Host paths of recorded directories that are the record's folder or one above it. The slash
    // added to both sides makes whole names match: /d/App holds /d/App/INSTALL.LOG but not
    // /d/App2/INSTALL.LOG.
    QSet<QString> made;
    for (const RecordEntry& entry : entries) {
        const QString host = drives.toHostPath(entry.path);
        if (entry.kind == RecordEntry::Kind::Directory && (recordHostPath + u'/').startsWith(host + u'/') &&
            journal.withinReach(entry, host))
            made.insert(host);
    }
    // From the record's folder up, each folder the installation made that holds nothing else
    // than the record or the folder below: those the record's removal empties.
    QStringList holding;
    QString kept = QFileInfo(recordHostPath).fileName();
    for (QString folder = QFileInfo(recordHostPath).path(); made.contains(folder);) {
        // Hidden and System bring in dot files and dangling links, so these also keep a folder
        // from being listed.
        const QStringList inside =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (inside != QStringList{kept})
            break;
        holding << folder;
        // One level up, the folder just accepted is the only entry allowed. For
        // /d/Vendor/App/INSTALL.LOG, App may hold only INSTALL.LOG and Vendor only App, giving
        // App, then Vendor.
        kept = QFileInfo(folder).fileName();
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    return holding;
}

void removeRecord(const platform::DriveMap& drives, const QString& recordHostPath, const QStringList& holding,
                  UndoJournal& journal) {
    if (holding.isEmpty()) {
        journal.report().recordRemoved = QFile::remove(recordHostPath);
        return;
    }
    // The record leaves its folders before they go, in one step: a kill at any moment leaves
    // it where the next uninstall finds it (see parkedRecordPath) and finishes the work.
    const QString parked = parkedRecordPath(holding.last(), QFileInfo(recordHostPath).fileName());
    // If the move fails, the folders stay and only the record is removed, from its original place.
    if (::rename(QFile::encodeName(recordHostPath).constData(), QFile::encodeName(parked).constData()) != 0) {
        journal.report().recordRemoved = QFile::remove(recordHostPath);
        return;
    }
    // Each folder's removal empties the next one out. rmdir takes only empty directories, so a
    // folder that has gained a file since the check stays, and so do those above it.
    for (const QString& folder : holding) {
        if (QDir().rmdir(folder)) {
            journal.log(QStringLiteral("Removed directory: %1").arg(drives.toDosPath(folder)));
            journal.report().directories << drives.toDosPath(folder);
        }
    }
    journal.report().recordRemoved = QFile::remove(parked);
}

QString parkedRecordPath(const QString& folder, const QString& recordName) {
    const QFileInfo info(folder);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".uninstalling.") +
           recordName;
}

std::optional<QString> parkedRecord(const QString& record) {
    const QString name = QFileInfo(record).fileName();
    // The climb works on the path's text alone, so it still gets past folders that the interrupted
    // uninstall has already removed. It stops before the root, which has no parent to park beside.
    for (QString folder = QFileInfo(record).path(); QFileInfo(folder).path() != folder;
         folder = QFileInfo(folder).path()) {
        const QString parked = parkedRecordPath(folder, name);
        if (QFileInfo(parked).isFile())
            return parked;
    }
    return std::nullopt;
}

} // namespace installer

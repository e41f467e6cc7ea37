// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/record/Uninstaller.h"

#include "installer/record/FileRemoval.h"
#include "installer/record/RecordDisposal.h"
#include "installer/record/SettingsRestore.h"
#include "installer/record/UndoJournal.h"
#include "installer/record/UninstallReach.h"
#include "platform/DriveMap.h"
#include "platform/MimeDatabase.h"
#include "platform/ProgramStarter.h"

#include <QFileInfo>
#include <QSet>

namespace installer {

Uninstaller::Uninstaller(const platform::DriveMap& drives, std::function<void(const QString&)> log,
                         platform::DesktopFolders menus, platform::ProgramStarter* starter, InUseCheck inUse)
    : m_drives(drives), m_log(std::move(log)), m_menus(std::move(menus)), m_starter(starter),
      m_inUse(std::move(inUse)) {}

void Uninstaller::refreshMimeDatabases(const QStringList& packageFolders) {
    if (!m_starter)
        return;
    // The database is rebuilt from the packages left, so the type goes from the cache too, and
    // the folder of its media type with it when nothing else is of that media type.
    for (const QString& folder : packageFolders) {
        const QString mime = QFileInfo(folder).path();
        if (platform::rebuildMimeDatabase(*m_starter, mime))
            platform::removeEmptyMediaFolders(mime);
    }
}

UninstallReport Uninstaller::run(const QString& recordHostPath, const QList<RecordEntry>& entries) {
    UndoJournal journal(m_log, UninstallReach(m_drives, m_menus, recordHostPath));
    FileRemoval files(m_drives, m_menus, m_inUse, journal, entries);
    SettingsRestore settings(m_drives, m_inUse, journal);
    // Copies a killed installation left half-made go first: they were never installed.
    for (const RecordEntry& entry : entries) {
        if (entry.kind == RecordEntry::Kind::Temporary)
            files.removeTemporary(entry);
    }
    // A file recorded again (rewritten after its copy, or copied again by a later installation)
    // is undone once, by its newest entry: the content that is on disk.
    QSet<QString> handled;
    const auto firstTime = [&handled](const RecordEntry& entry) {
        const QString key = QString::number(int(entry.kind)) + entry.path.toCaseFolded();
        const bool first = !handled.contains(key);
        handled.insert(key);
        return first;
    };
    QStringList packageFolders;
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        switch (it->kind) {
        case RecordEntry::Kind::File:
            if (firstTime(*it))
                files.removeFile(*it, m_drives.toHostPath(it->path));
            break;
        case RecordEntry::Kind::Menu:
        case RecordEntry::Kind::Association:
            if (!firstTime(*it))
                break;
            {
                const qsizetype removed = journal.report().removed.size();
                files.removeFile(*it, it->path);
                // A package that went leaves the MIME database to be rebuilt without it.
                if (it->kind == RecordEntry::Kind::Association && journal.report().removed.size() > removed &&
                    it->path.endsWith(QLatin1String(".xml")) &&
                    !packageFolders.contains(QFileInfo(it->path).path()))
                    packageFolders << QFileInfo(it->path).path();
                break;
            }
        case RecordEntry::Kind::RegistryKey:
            settings.restoreRegistryKey(*it);
            break;
        case RecordEntry::Kind::DefaultApplication:
            settings.restoreDefaultApplication(*it);
            break;
        case RecordEntry::Kind::Ini: {
            // The values in a row of one file go back together.
            const QString host = m_drives.toHostPath(it->path);
            std::vector<const RecordEntry*> run{&*it};
            while (std::next(it) != entries.crend() && std::next(it)->kind == RecordEntry::Kind::Ini &&
                   m_drives.toHostPath(std::next(it)->path) == host)
                run.push_back(&*++it);
            settings.restoreIni(run, host);
            break;
        }
        case RecordEntry::Kind::Registration:
            journal.log(
                QStringLiteral("Not undone, merged into the registration database: %1").arg(it->path));
            journal.report().registrations << it->path;
            break;
        case RecordEntry::Kind::Directory:
        case RecordEntry::Kind::Temporary:
            break;
        }
    }
    files.settleReplacedEntries();
    refreshMimeDatabases(packageFolders);
    // The folders that hold the record go with it, last; the others now.
    const QString recordFolder = QFileInfo(recordHostPath).path() + u'/';
    const auto holdsRecord = [&](const RecordEntry& entry) {
        return recordFolder.startsWith(m_drives.toHostPath(entry.path) + u'/');
    };
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (it->kind == RecordEntry::Kind::Directory && !holdsRecord(*it))
            files.removeDirectory(*it);
    }
    // With files left in use the record stays, holding what is left to do; its folders stay
    // with it.
    QStringList holding;
    if (journal.left().isEmpty()) {
        holding = foldersHoldingRecord(m_drives, recordHostPath, entries, journal);
        removeRecord(m_drives, recordHostPath, holding, journal);
    } else {
        keepRecordOfWhatIsLeft(recordHostPath, entries, journal);
    }
    // Those that hold other things beside the record stay, and say so.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (it->kind == RecordEntry::Kind::Directory && holdsRecord(*it) &&
            !holding.contains(m_drives.toHostPath(it->path)))
            files.removeDirectory(*it);
    }
    return journal.report();
}

} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/record/Uninstaller.h"

#include "installer/record/RecordTrust.h"
#include "installer/record/UnfinishedEntries.h"
#include "platform/AbandonedFile.h"
#include "platform/AtomicSave.h"
#include "platform/DesktopMenuServer.h"
#include "platform/DriveMap.h"
#include "platform/InUseProbe.h"
#include "platform/MimeAppsList.h"
#include "platform/MimeDatabase.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramStarter.h"
#include "platform/RegistrationDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>

namespace installer {

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writtenBy(const QString& holder) {
    return QStringLiteral("it is being written by %1")
        .arg(holder.isEmpty() ? QStringLiteral("another program") : holder);
}

// The drives' folders, but that of a drive mapping the whole host: inside it is everywhere.
QStringList driveFolders(const platform::DriveMap& drives) {
    QStringList folders;
    for (const platform::Drive& drive : drives.drives()) {
        const QString canonical = QFileInfo(drive.hostRoot).canonicalFilePath();
        if (canonical != QLatin1String("/") && QDir::cleanPath(drive.hostRoot) != QLatin1String("/"))
            folders << drive.hostRoot;
    }
    return folders;
}

// The folders the menu server and the stand-in registration editor write their files into.
QStringList desktopFileFolders(const platform::DesktopFolders& menus) {
    QStringList folders = menus.menuFolders();
    folders << menus.mimePackages();
    return folders;
}

// A folder the menu server or the stand-in editor may have made on its way to one of those.
bool leadsToMenuFolder(const QString& host, const platform::DesktopFolders& menus) {
    const QString folder = QDir::cleanPath(host);
    QStringList targets = desktopFileFolders(menus);
    targets << menus.configHome;
    for (const QString& menuFolder : std::as_const(targets)) {
        const QString clean = QDir::cleanPath(menuFolder);
        if (clean == folder || clean.startsWith(folder + QLatin1Char('/')))
            return true;
    }
    return false;
}

bool samePath(const QString& a, const QString& b) {
    return !a.isEmpty() && QDir::cleanPath(a) == QDir::cleanPath(b);
}

// The setting is as the record found it before the installation: its earlier value, or none.
// An INI entry holds the earlier value as its line's text, blanks and quotes included.
bool asBeforeTheInstallation(const RecordEntry& entry, const std::optional<QString>& current) {
    if (entry.before != RecordEntry::Before::Value)
        return !current.has_value();
    return current == (entry.kind == RecordEntry::Kind::Ini ? platform::ProfileDocument::valueOfText(entry.previous)
                                                            : entry.previous);
}

} // namespace

Uninstaller::Uninstaller(const platform::DriveMap& drives, std::function<void(const QString&)> log,
                         platform::DesktopFolders menus, platform::ProgramStarter* starter, InUseCheck inUse)
    : m_drives(drives), m_log(std::move(log)), m_menus(std::move(menus)), m_starter(starter),
      m_inUse(std::move(inUse)) {}

void Uninstaller::keptChanged(const QString& name, UninstallReport& report) {
    m_log(QStringLiteral("Kept, changed since the installation: %1").arg(name));
    report.changed << name;
}

void Uninstaller::keptOrAlreadyBack(const RecordEntry& entry, const std::optional<QString>& current,
                                    const QString& name, UninstallReport& report) {
    if (asBeforeTheInstallation(entry, current))
        m_log(QStringLiteral("Already put back: %1").arg(name));
    else
        keptChanged(name, report);
}

bool Uninstaller::savePutBack(const QString& name, const QString& host, const QByteArray& bytes,
                              bool removeFile, UninstallReport& report) {
    const std::optional<QString> failure =
        removeFile ? (QFile::remove(host) ? std::nullopt
                                          : std::optional<QString>(QStringLiteral("cannot remove it")))
                   : platform::saveAtomically(host, bytes);
    if (failure) {
        m_log(QStringLiteral("Cannot put back %1: %2").arg(name, *failure));
        report.failures << QStringLiteral("%1: %2").arg(name, *failure);
        return false;
    }
    m_log(QStringLiteral("Put back: %1").arg(name));
    report.restored << name;
    return true;
}

void Uninstaller::restoreRegistryKey(const RecordEntry& entry, UninstallReport& report) {
    const QString name = QStringLiteral("%1 %2").arg(entry.path, entry.key);
    const QString host = m_drives.toHostPath(entry.path);
    if (!withinReach(entry, host, report))
        return;
    platform::RegistrationDatabase database = platform::RegistrationDatabase::read(host);
    if (host.isEmpty())
        return keptChanged(name, report);
    if (const std::optional<QString> current = database.value(entry.key); current != entry.value)
        return keptOrAlreadyBack(entry, current, name, report);
    if (entry.before == RecordEntry::Before::Value)
        database.set(entry.key, entry.previous);
    else
        database.remove(entry.key);
    if (!savePutBack(name, host, database.text(),
                     entry.before == RecordEntry::Before::NoFile && database.isEmpty(), report))
        leftToDo(entry);
}

void Uninstaller::restoreDefaultApplication(const RecordEntry& entry, UninstallReport& report) {
    const QString name = QStringLiteral("%1 [Default Applications] %2").arg(entry.path, entry.key);
    if (!withinReach(entry, entry.path, report))
        return;
    if (const std::optional<QString> current = platform::defaultApplication(entry.path, entry.key);
        current != entry.value)
        return keptOrAlreadyBack(entry, current, name, report);
    const std::optional<QString> previous =
        entry.before == RecordEntry::Before::Value ? std::optional<QString>(entry.previous) : std::nullopt;
    const auto emptyDefaults = entry.before == RecordEntry::Before::SectionOnly ? platform::EmptyDefaults::Keep
                                                                                : platform::EmptyDefaults::Remove;
    if (const std::optional<QString> failure =
            platform::setDefaultApplication(entry.path, entry.key, previous, emptyDefaults)) {
        m_log(QStringLiteral("Cannot put back %1: %2").arg(name, *failure));
        report.failures << QStringLiteral("%1: %2").arg(name, *failure);
        leftToDo(entry);
        return;
    }
    const bool created = entry.before == RecordEntry::Before::NoFile && QFileInfo(entry.path).size() == 0;
    if (!created) {
        m_log(QStringLiteral("Put back: %1").arg(name));
        report.restored << name;
    } else if (!savePutBack(name, entry.path, {}, true, report)) {
        leftToDo(entry);
    }
}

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

bool Uninstaller::withinReach(const RecordEntry& entry, const QString& host, UninstallReport& report) const {
    bool reach = false;
    QString where;
    switch (entry.kind) {
    case RecordEntry::Kind::Menu:
        reach = platform::isConfinedTo(host, m_menus.menuFolders());
        where = QStringLiteral("it is in none of the menu folders");
        break;
    case RecordEntry::Kind::Directory:
        reach = leadsToMenuFolder(host, m_menus);
        [[fallthrough]];
    case RecordEntry::Kind::File:
    case RecordEntry::Kind::Temporary:
    case RecordEntry::Kind::Ini:
        reach = reach || (!host.isEmpty() && !m_drives.climbsAboveRoot(entry.path) &&
                          platform::isConfinedTo(host, m_fileFolders));
        where = QStringLiteral("it is below neither a drive's folder nor the record's own");
        break;
    case RecordEntry::Kind::Association:
        reach = platform::isConfinedTo(host, {m_menus.mimePackages(), m_menus.applications()});
        where = QStringLiteral("it is in neither the MIME packages folder nor the applications folder");
        break;
    case RecordEntry::Kind::RegistryKey:
        reach = samePath(host, m_drives.toHostPath(m_drives.windowsDirectory() + QStringLiteral("\\REG.DAT")));
        where = QStringLiteral("it is not the registration database");
        break;
    case RecordEntry::Kind::DefaultApplication:
        reach = samePath(host, m_menus.mimeAppsList());
        where = QStringLiteral("it is not the desktop's mimeapps.list");
        break;
    case RecordEntry::Kind::Registration:
        return true;
    }
    if (!reach) {
        m_log(QStringLiteral("Refused, this installation cannot have written it (%1): %2")
                  .arg(where, entry.path));
        report.refused << QStringLiteral("%1 (%2)").arg(entry.path, where);
    }
    return reach;
}

void Uninstaller::removeTemporary(const RecordEntry& entry, UninstallReport& report) {
    const QString host = temporaryHostPath(m_drives, entry);
    if (host.isEmpty() || !withinReach(entry, host, report) || platform::removeIfAbandoned(host))
        return;
    m_log(QStringLiteral("Cannot remove %1: a running program holds it").arg(host));
    report.failures << QStringLiteral("%1: a running program holds it").arg(host);
    leftToDo(entry);
}

void Uninstaller::removeFile(const RecordEntry& entry, const QString& host, UninstallReport& report) {
    if (!withinReach(entry, host, report))
        return;
    if (!QFileInfo(host).isFile()) {
        m_log(QStringLiteral("Already gone: %1").arg(entry.path));
        return;
    }
    const std::optional<FileDigest> digest = digestOf(host);
    if (!digest || digest->sha256 != entry.sha256 || digest->size != entry.size)
        return keptChanged(entry.path, report);
    if (entry.replaced && !m_broughtNew.contains(entry.path.toCaseFolded())) {
        // A desktop entry is settled once the files are gone: whether it starts one of them.
        if (entry.kind != RecordEntry::Kind::File && entry.path.endsWith(QLatin1String(".desktop")))
            m_replacedEntries << entry;
        else
            keptReplaced(entry, report);
        return;
    }
    if (keptInUse(entry, host, report))
        return;
    QFile file(host);
    if (!file.remove()) {
        m_log(QStringLiteral("Cannot remove %1: %2").arg(entry.path, file.errorString()));
        report.failures << QStringLiteral("%1: %2").arg(entry.path, file.errorString());
        leftToDo(entry);
        return;
    }
    m_log(QStringLiteral("Removed: %1").arg(entry.path));
    report.removed << entry.path;
}

void Uninstaller::keptReplaced(const RecordEntry& entry, UninstallReport& report) {
    m_log(QStringLiteral("Kept, it replaced an earlier file that cannot come back: %1").arg(entry.path));
    report.replaced << entry.path;
}

// A desktop entry that replaced an earlier one stays, unless the program it starts (or the file
// it opens) is gone now: then it could only fail (the earlier entry is most likely that of an earlier installation of
// the same program into another folder, which this one replaced).
void Uninstaller::settleReplacedEntries(UninstallReport& report) {
    for (const RecordEntry& entry : std::as_const(m_replacedEntries)) {
        const QString target = platform::desktopEntryTarget(QString::fromUtf8(bytesOf(entry.path)));
        if (!QDir::isAbsolutePath(target) || QFileInfo::exists(target)) {
            keptReplaced(entry, report);
            continue;
        }
        if (!QFile::remove(entry.path)) {
            m_log(QStringLiteral("Cannot remove %1").arg(entry.path));
            report.failures << QStringLiteral("%1: cannot remove it").arg(entry.path);
            leftToDo(entry);
            continue;
        }
        m_log(QStringLiteral("Removed, what it starts is gone: %1").arg(entry.path));
        report.removed << entry.path;
    }
}

// Only the installation's own files get here: the record kept says so on its own.
void Uninstaller::leftToDo(const RecordEntry& entry) {
    RecordEntry kept = entry;
    kept.replaced = false;
    m_left << kept;
}

bool Uninstaller::keptInUse(const RecordEntry& entry, const QString& host, UninstallReport& report) {
    if (!m_inUse.probe)
        return false;
    while (m_inUse.probe->inUse(host)) {
        const QString holder = m_inUse.probe->holder(host);
        if (m_inUse.ask && m_inUse.ask(entry.path, holder) == InUseChoice::Retry)
            continue;
        const QString by = holder.isEmpty() ? QString() : QStringLiteral(" by ") + holder;
        m_log(QStringLiteral("Kept, in use%1: %2").arg(by, entry.path));
        report.inUse << QStringLiteral("%1, in use%2").arg(entry.path, by);
        leftToDo(entry);
        return true;
    }
    return false;
}

void Uninstaller::restoreIni(const std::vector<const RecordEntry*>& run, const QString& host,
                             UninstallReport& report) {
    const platform::ProfileFile profile(host);
    // Worked out on the file as the values after each one are put back, and written as one
    // update: a record of thousands of values for one file rewrites it once, not thousands of
    // times.
    platform::ProfileDocument working = *profile.document();
    std::vector<platform::ProfileWrite> writes;
    // Each value's name, and whether it goes back; for those that do not, the value found.
    struct Outcome {
        QString name;
        const RecordEntry* entry;
        bool putBack;
        std::optional<QString> current;
    };
    std::vector<Outcome> outcomes;
    bool createdByRun = false;
    for (const RecordEntry* entry : run) {
        const QString name = QStringLiteral("%1 [%2] %3").arg(entry->path, entry->section, entry->key);
        if (!withinReach(*entry, host, report))
            continue;
        const std::optional<QString> current = working.value(entry->section, entry->key);
        const bool same = !host.isEmpty() && current == entry->value;
        outcomes.push_back({name, entry, same, current});
        if (!same)
            continue;
        const bool remove = entry->before != RecordEntry::Before::Value;
        // A section header that was there before the installation stays, keys or not.
        const auto emptySection = entry->before == RecordEntry::Before::SectionOnly
                                      ? platform::ProfileDocument::EmptySection::Keep
                                      : platform::ProfileDocument::EmptySection::Remove;
        if (remove)
            working.removeKey(entry->section, entry->key, emptySection);
        else
            working.setValue(entry->section, entry->key, entry->previous);
        writes.push_back({entry->section, entry->key, entry->previous, remove, emptySection});
        createdByRun = createdByRun || entry->before == RecordEntry::Before::NoFile;
    }
    // The file renamed into the place of one a running program writes would take its later
    // writes away: the values wait in the record for the next uninstall.
    const std::optional<platform::ProfileError> error =
        writes.empty()                                    ? std::nullopt
        : m_inUse.probe && m_inUse.probe->inUse(host) ? std::optional(platform::ProfileError{
                                                              host, writtenBy(m_inUse.probe->holder(host))})
                                                        : profile.update(writes);
    for (const Outcome& outcome : outcomes) {
        if (error && outcome.putBack)
            m_left << *outcome.entry;
    }
    for (const auto& [name, entry, putBack, current] : outcomes) {
        if (!putBack) {
            if (host.isEmpty())
                keptChanged(name, report);
            else
                keptOrAlreadyBack(*entry, current, name, report);
        } else if (error) {
            m_log(QStringLiteral("Cannot put back %1: %2").arg(name, error->reason));
            report.failures << QStringLiteral("%1: %2").arg(name, error->reason);
        } else {
            m_log(QStringLiteral("Put back: %1").arg(name));
            report.restored << name;
        }
    }
    // A file the installation created goes once nothing is left in it.
    if (!error && createdByRun && working.serialize().trimmed().isEmpty())
        QFile::remove(host);
}

void Uninstaller::removeDirectory(const RecordEntry& entry, UninstallReport& report) {
    const QString host = m_drives.toHostPath(entry.path);
    if (host.isEmpty() || !QFileInfo(host).isDir() || !withinReach(entry, host, report))
        return;
    // The MIME folder the installation made holds, once its packages are gone and the database
    // is rebuilt, only what the rebuild generated: it goes with them.
    const bool mimeFolder = QDir::cleanPath(host) == QDir::cleanPath(QFileInfo(m_menus.mimePackages()).path());
    if (mimeFolder && platform::removeGeneratedMimeFolder(host)) {
        m_log(QStringLiteral("Removed directory with the MIME database built in it: %1").arg(entry.path));
        report.directories << entry.path;
        return;
    }
    if (!QDir(host).isEmpty()) {
        m_log(QStringLiteral("Kept, not empty: %1").arg(entry.path));
        return;
    }
    if (QDir().rmdir(host)) {
        m_log(QStringLiteral("Removed directory: %1").arg(entry.path));
        report.directories << entry.path;
    }
}

UninstallReport Uninstaller::run(const QString& recordHostPath, const QList<RecordEntry>& entries) {
    UninstallReport report;
    m_fileFolders = driveFolders(m_drives) << QFileInfo(recordHostPath).absolutePath();
    m_left.clear();
    m_replacedEntries.clear();
    m_broughtNew.clear();
    for (const RecordEntry& entry : entries) {
        if (broughtNew(entry))
            m_broughtNew.insert(entry.path.toCaseFolded());
    }
    // Copies a killed installation left half-made go first: they were never installed.
    for (const RecordEntry& entry : entries) {
        if (entry.kind == RecordEntry::Kind::Temporary)
            removeTemporary(entry, report);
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
                removeFile(*it, m_drives.toHostPath(it->path), report);
            break;
        case RecordEntry::Kind::Menu:
        case RecordEntry::Kind::Association:
            if (!firstTime(*it))
                break;
        {
            const qsizetype removed = report.removed.size();
            removeFile(*it, it->path, report);
            // A package that went leaves the MIME database to be rebuilt without it.
            if (it->kind == RecordEntry::Kind::Association && report.removed.size() > removed &&
                it->path.endsWith(QLatin1String(".xml")) && !packageFolders.contains(QFileInfo(it->path).path()))
                packageFolders << QFileInfo(it->path).path();
            break;
        }
        case RecordEntry::Kind::RegistryKey:
            restoreRegistryKey(*it, report);
            break;
        case RecordEntry::Kind::DefaultApplication:
            restoreDefaultApplication(*it, report);
            break;
        case RecordEntry::Kind::Ini: {
            // The values in a row of one file go back together.
            const QString host = m_drives.toHostPath(it->path);
            std::vector<const RecordEntry*> run{&*it};
            while (std::next(it) != entries.crend() && std::next(it)->kind == RecordEntry::Kind::Ini &&
                   m_drives.toHostPath(std::next(it)->path) == host)
                run.push_back(&*++it);
            restoreIni(run, host, report);
            break;
        }
        case RecordEntry::Kind::Registration:
            m_log(QStringLiteral("Not undone, merged into the registration database: %1").arg(it->path));
            report.registrations << it->path;
            break;
        case RecordEntry::Kind::Directory:
        case RecordEntry::Kind::Temporary:
            break;
        }
    }
    settleReplacedEntries(report);
    refreshMimeDatabases(packageFolders);
    // The folders that hold the record go with it, last; the others now.
    const QString recordFolder = QFileInfo(recordHostPath).path() + u'/';
    const auto holdsRecord = [&](const RecordEntry& entry) {
        return recordFolder.startsWith(m_drives.toHostPath(entry.path) + u'/');
    };
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (it->kind == RecordEntry::Kind::Directory && !holdsRecord(*it))
            removeDirectory(*it, report);
    }
    // With files left in use the record stays, holding what is left to do; its folders stay
    // with it.
    QStringList holding;
    if (m_left.isEmpty()) {
        holding = foldersHoldingRecord(recordHostPath, entries, report);
        removeRecord(recordHostPath, holding, report);
    } else {
        keepRecordOfWhatIsLeft(recordHostPath, entries, report);
    }
    // Those that hold other things beside the record stay, and say so.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (it->kind == RecordEntry::Kind::Directory && holdsRecord(*it) &&
            !holding.contains(m_drives.toHostPath(it->path)))
            removeDirectory(*it, report);
    }
    return report;
}

void Uninstaller::keepRecordOfWhatIsLeft(const QString& recordHostPath, const QList<RecordEntry>& entries,
                                         UninstallReport& report) {
    QList<RecordEntry> left;
    for (const RecordEntry& entry : entries) {
        if (entry.kind == RecordEntry::Kind::Directory)
            left << entry;
    }
    // The files after the directories that hold them, as an installation records them.
    for (auto it = m_left.crbegin(); it != m_left.crend(); ++it)
        left << *it;
    if (const std::optional<QString> failure =
            platform::saveAtomically(recordHostPath, recordText(left), platform::LinkAtName::Replace)) {
        m_log(QStringLiteral("Cannot keep the installation record %1: %2").arg(recordHostPath, *failure));
        report.failures << QStringLiteral("%1: %2").arg(recordHostPath, *failure);
        return;
    }
    m_log(QStringLiteral("The installation record %1 keeps what is left to do; uninstall again once the "
                         "program has ended or the fault is mended")
              .arg(recordHostPath));
}

QStringList Uninstaller::foldersHoldingRecord(const QString& recordHostPath,
                                              const QList<RecordEntry>& entries, UninstallReport& report) {
    QSet<QString> made;
    for (const RecordEntry& entry : entries) {
        const QString host = m_drives.toHostPath(entry.path);
        if (entry.kind == RecordEntry::Kind::Directory && (recordHostPath + u'/').startsWith(host + u'/') &&
            withinReach(entry, host, report))
            made.insert(host);
    }
    // From the record's folder up, each folder the installation made that holds nothing else
    // than the record or the folder below: those the record's removal empties.
    QStringList holding;
    QString kept = QFileInfo(recordHostPath).fileName();
    for (QString folder = QFileInfo(recordHostPath).path(); made.contains(folder);) {
        const QStringList inside =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (inside != QStringList{kept})
            break;
        holding << folder;
        kept = QFileInfo(folder).fileName();
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    return holding;
}

void Uninstaller::removeRecord(const QString& recordHostPath, const QStringList& holding,
                               UninstallReport& report) {
    if (holding.isEmpty()) {
        report.recordRemoved = QFile::remove(recordHostPath);
        return;
    }
    // The record leaves its folders before they go, in one step: a kill at any moment leaves
    // it where the next uninstall finds it (see parkedRecordPath) and finishes the work.
    const QString parked = parkedRecordPath(holding.last(), QFileInfo(recordHostPath).fileName());
    if (::rename(QFile::encodeName(recordHostPath).constData(), QFile::encodeName(parked).constData()) != 0) {
        report.recordRemoved = QFile::remove(recordHostPath);
        return;
    }
    for (const QString& folder : holding) {
        if (QDir().rmdir(folder)) {
            m_log(QStringLiteral("Removed directory: %1").arg(m_drives.toDosPath(folder)));
            report.directories << m_drives.toDosPath(folder);
        }
    }
    report.recordRemoved = QFile::remove(parked);
}

QString parkedRecordPath(const QString& folder, const QString& recordName) {
    const QFileInfo info(folder);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".uninstalling.") +
           recordName;
}

QStringList summaryLines(const UninstallReport& report) {
    QStringList lines;
    lines << QStringLiteral("Removed %1 files and %2 directories; put back %3 settings")
                 .arg(report.removed.size())
                 .arg(report.directories.size())
                 .arg(report.restored.size());
    const auto list = [&lines](const QString& heading, const QStringList& items) {
        if (items.isEmpty())
            return;
        lines << heading;
        for (const QString& item : items)
            lines << QStringLiteral("  ") + item;
    };
    list(QStringLiteral("Kept because they changed since the installation:"), report.changed);
    list(QStringLiteral(
             "Kept because they replaced earlier files, which cannot come back (there is no backup):"),
         report.replaced);
    list(QStringLiteral("Kept because a running program uses them; uninstall again once it has ended:"),
         report.inUse);
    list(QStringLiteral("Registration files merged, which an uninstall does not take back:"),
         report.registrations);
    list(QStringLiteral("Could not be undone:"), report.failures);
    list(QStringLiteral("Refused, where this installation cannot have written:"), report.refused);
    lines << (report.complete() ? QStringLiteral("Outcome: uninstallation complete")
                  : QStringLiteral("Outcome: uninstallation not complete"));
    return lines;
}

namespace {

QString hostPathOf(const platform::DriveMap& drives, const QString& path) {
    const QString host = drives.toHostPath(path);
    return host.isEmpty() ? path : host;
}

} // namespace

// Where a killed uninstall left the record of this place, if it did: beside the folder it was
// removing, the record's own folder or one above it.
std::optional<QString> parkedRecord(const QString& record) {
    const QString name = QFileInfo(record).fileName();
    for (QString folder = QFileInfo(record).path(); QFileInfo(folder).path() != folder;
         folder = QFileInfo(folder).path()) {
        const QString parked = parkedRecordPath(folder, name);
        if (QFileInfo(parked).isFile())
            return parked;
    }
    return std::nullopt;
}

bool uninstallFrom(const platform::DriveMap& drives, const QString& destination,
                   const std::function<void(const QString&)>& log, const platform::PathInspector& inspector,
                   const InUseCheck& inUse) {
    QString record = hostPathOf(drives, destination);
    if (!QFileInfo(record).isFile()) {
        const QString folder = destination.endsWith(QLatin1Char('\\')) ? destination.chopped(1) : destination;
        const QString inside = hostPathOf(drives, folder + QLatin1Char('\\') + DefaultRecordName);
        const std::optional<QString> parked = parkedRecord(inside);
        if (parked && !QFileInfo(inside).exists())
            record = *parked;
        else if (QFileInfo(record).isDir() || !QFileInfo(record).exists())
            record = inside;
    }
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) {
        log(QStringLiteral("No installation record to uninstall from: %1 (%2)")
                .arg(record, file.errorString()));
        log(QStringLiteral("Outcome: nothing uninstalled"));
        return false;
    }
    if (const std::optional<QString> distrust = recordDistrust(record, inspector)) {
        log(QStringLiteral("The installation record %1 is not trusted: %2; another user could have "
                           "written what it lists")
                .arg(record, *distrust));
        log(QStringLiteral("Outcome: nothing uninstalled"));
        return false;
    }
    const ParsedRecord parsed = parseRecord(file.readAll());
    file.close();
    if (!parsed.error.isEmpty()) {
        log(QStringLiteral("The installation record %1 cannot be read, %2").arg(record, parsed.error));
        log(QStringLiteral("Outcome: nothing uninstalled"));
        return false;
    }
    log(QStringLiteral("Uninstalling what %1 lists").arg(record));
    platform::HostProgramStarter starter(drives, QString(), qEnvironmentVariable("PATH"));
    const UninstallReport report =
        Uninstaller(drives, log, platform::DesktopFolders::fromEnvironment(), &starter, inUse)
            .run(record, parsed.entries);
    for (const QString& line : summaryLines(report))
        log(line);
    return report.complete();
}

} // namespace installer

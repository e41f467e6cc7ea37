// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/record/FileRemoval.h"

#include "installer/record/UndoJournal.h"
#include "installer/record/UnfinishedEntries.h"
#include "platform/AbandonedFile.h"
#include "platform/DriveMap.h"
#include "platform/InUseProbe.h"
#include "platform/MimeDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace installer {

namespace {

// Takes back the files and directories of a record and leaves in place what no longer matches it.
// Outcomes go to the shared journal: a log line, a place in the report and, where a later attempt
// makes sense, the entry itself through leftToDo(). The calls have an order: removeFile() sets
// some desktop entries aside, settleReplacedEntries() decides on them once the other files are
// gone, and removeDirectory() comes after the files because it needs empty directories.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

FileRemoval::FileRemoval(const platform::DriveMap& drives, const platform::DesktopFolders& menus,
                         const InUseCheck& inUse, UndoJournal& journal, const QList<RecordEntry>& entries)
    : m_drives(drives), m_menus(menus), m_inUse(inUse), m_journal(journal) {
    // Gathered from the whole record up front, since removeFile() sees one entry at a time and
    // must know whether another entry brought the same path new.
    for (const RecordEntry& entry : entries) {
        if (broughtNew(entry))
            m_broughtNew.insert(platform::foldedName(entry.path));
    }
}

void FileRemoval::removeTemporary(const RecordEntry& entry) {
    // Nothing is reported when the path has no host path, is not within reach or the file could be
    // dealt with; what remains is a temporary that is still held.
    const QString host = temporaryHostPath(m_drives, entry);
    if (host.isEmpty() || !m_journal.withinReach(entry, host) || platform::removeIfAbandoned(host))
        return;
    m_journal.log(QStringLiteral("Cannot remove %1: a running program holds it").arg(host));
    m_journal.report().failures << QStringLiteral("%1: a running program holds it").arg(host);
    m_journal.leftToDo(entry);
}

void FileRemoval::removeFile(const RecordEntry& entry, const QString& host) {
    if (!m_journal.withinReach(entry, host))
        return;
    // A file that is already missing is no failure and is not left to do, so repeating an
    // uninstall passes over it.
    if (!QFileInfo(host).isFile()) {
        m_journal.log(QStringLiteral("Already gone: %1").arg(entry.path));
        return;
    }
    // A file that cannot be read has no digest and is treated like a changed one: without proof
    // that the content is the installed one, it stays.
    const std::optional<FileDigest> digest = digestOf(host);
    if (!digest || digest->sha256 != entry.sha256 || digest->size != entry.size)
        return m_journal.keptChanged(entry.path);
    // If a record lists A.TXT once as new and once as replaced, the replaced file was the
    // installation's own, so A.TXT may go. With the replaced entry alone, the earlier file
    // belonged to someone else and the present one is kept.
    if (entry.replaced && !m_broughtNew.contains(platform::foldedName(entry.path))) {
        // A desktop entry is settled once the files are gone: whether it starts one of them.
        if (entry.kind != RecordEntry::Kind::File && entry.path.endsWith(QLatin1String(".desktop")))
            m_replacedEntries << entry;
        else
            keptReplaced(entry);
        return;
    }
    // Asked after the other checks, so that the user is not questioned about a file that would be
    // kept anyway.
    if (keptInUse(entry, host))
        return;
    QFile file(host);
    if (!file.remove()) {
        m_journal.log(QStringLiteral("Cannot remove %1: %2").arg(entry.path, file.errorString()));
        m_journal.report().failures << QStringLiteral("%1: %2").arg(entry.path, file.errorString());
        m_journal.leftToDo(entry);
        return;
    }
    m_journal.log(QStringLiteral("Removed: %1").arg(entry.path));
    m_journal.report().removed << entry.path;
}

void FileRemoval::keptReplaced(const RecordEntry& entry) {
    m_journal.log(
        QStringLiteral("Kept, it replaced an earlier file that cannot come back: %1").arg(entry.path));
    m_journal.report().replaced << entry.path;
}

// A desktop entry that replaced an earlier one stays, unless the program it starts (or the file
// it opens) is gone now: then it could only fail (the earlier entry is most likely that of an earlier
// installation of the same program into another folder, which this one replaced).
void FileRemoval::settleReplacedEntries() {
    for (const RecordEntry& entry : std::as_const(m_replacedEntries)) {
        const QString target = platform::desktopEntryTarget(QString::fromUtf8(bytesOf(entry.path)));
        // A target that is no absolute path, such as a bare program name, cannot be tested by
        // looking for a file, so its entry is kept.
        if (!QDir::isAbsolutePath(target) || QFileInfo::exists(target)) {
            keptReplaced(entry);
            continue;
        }
        if (!QFile::remove(entry.path)) {
            m_journal.log(QStringLiteral("Cannot remove %1").arg(entry.path));
            m_journal.report().failures << QStringLiteral("%1: cannot remove it").arg(entry.path);
            m_journal.leftToDo(entry);
            continue;
        }
        m_journal.log(QStringLiteral("Removed, what it starts is gone: %1").arg(entry.path));
        m_journal.report().removed << entry.path;
    }
}

bool FileRemoval::keptInUse(const RecordEntry& entry, const QString& host) {
    if (!m_inUse.probe)
        return false;
    // Each Retry probes the file again, and the loop ends as soon as nothing holds it. Without an
    // ask function the first finding already decides, so an unattended run does not wait here.
    while (m_inUse.probe->inUse(host)) {
        const QString holder = m_inUse.probe->holder(host);
        if (m_inUse.ask && m_inUse.ask(entry.path, holder) == InUseChoice::Retry)
            continue;
        const QString by = holder.isEmpty() ? QString() : QStringLiteral(" by ") + holder;
        m_journal.log(QStringLiteral("Kept, in use%1: %2").arg(by, entry.path));
        m_journal.report().inUse << QStringLiteral("%1, in use%2").arg(entry.path, by);
        m_journal.leftToDo(entry);
        return true;
    }
    return false;
}

void FileRemoval::removeDirectory(const RecordEntry& entry) {
    const QString host = m_drives.toHostPath(entry.path);
    if (host.isEmpty() || !QFileInfo(host).isDir() || !m_journal.withinReach(entry, host))
        return;
    // The MIME folder the installation made holds, once its packages are gone and the database
    // is rebuilt, only what the rebuild generated: it goes with them.
    const bool mimeFolder =
        QDir::cleanPath(host) == QDir::cleanPath(QFileInfo(m_menus.mimePackages()).path());
    // When this declines, the folder goes on to the ordinary rule below and stays if it holds
    // anything.
    if (mimeFolder && platform::removeGeneratedMimeFolder(host)) {
        m_journal.log(
            QStringLiteral("Removed directory with the MIME database built in it: %1").arg(entry.path));
        m_journal.report().directories << entry.path;
        return;
    }
    // A parent counts as empty only after its subdirectories are gone, so the caller has to pass
    // the inner directories first.
    if (!QDir(host).isEmpty()) {
        m_journal.log(QStringLiteral("Kept, not empty: %1").arg(entry.path));
        return;
    }
    if (QDir().rmdir(host)) {
        m_journal.log(QStringLiteral("Removed directory: %1").arg(entry.path));
        m_journal.report().directories << entry.path;
    }
}

} // namespace installer

#include "installer/record/Uninstaller.h"

#include "platform/AtomicSave.h"
#include "platform/DriveMap.h"
#include "platform/MimeAppsList.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramStarter.h"
#include "platform/RegistrationDatabase.h"

#include <QSet>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace installer {

Uninstaller::Uninstaller(const platform::DriveMap& drives, std::function<void(const QString&)> log,
                         platform::ProgramStarter* starter)
    : m_drives(drives), m_log(std::move(log)), m_starter(starter) {}

void Uninstaller::keptChanged(const QString& name, UninstallReport& report) {
    m_log(QStringLiteral("Kept, changed since the installation: %1").arg(name));
    report.changed << name;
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
    platform::RegistrationDatabase database = platform::RegistrationDatabase::read(host);
    if (host.isEmpty() || database.value(entry.key) != entry.value)
        return keptChanged(name, report);
    if (entry.before == RecordEntry::Before::Value)
        database.set(entry.key, entry.previous);
    else
        database.remove(entry.key);
    savePutBack(name, host, database.text(),
                entry.before == RecordEntry::Before::NoFile && database.isEmpty(), report);
}

void Uninstaller::restoreDefaultApplication(const RecordEntry& entry, UninstallReport& report) {
    const QString name = QStringLiteral("%1 [Default Applications] %2").arg(entry.path, entry.key);
    if (platform::defaultApplication(entry.path, entry.key) != entry.value)
        return keptChanged(name, report);
    const std::optional<QString> previous =
        entry.before == RecordEntry::Before::Value ? std::optional<QString>(entry.previous) : std::nullopt;
    if (const std::optional<QString> failure =
            platform::setDefaultApplication(entry.path, entry.key, previous)) {
        m_log(QStringLiteral("Cannot put back %1: %2").arg(name, *failure));
        report.failures << QStringLiteral("%1: %2").arg(name, *failure);
        return;
    }
    const bool created =
        entry.before == RecordEntry::Before::NoFile && platform::holdsOnlyAnEmptyDefaultsSection(entry.path);
    if (created)
        savePutBack(name, entry.path, {}, true, report);
    else {
        m_log(QStringLiteral("Put back: %1").arg(name));
        report.restored << name;
    }
}

void Uninstaller::refreshMimeDatabases(const QStringList& packageFolders) {
    if (!m_starter)
        return;
    for (const QString& folder : packageFolders) {
        // The database is rebuilt from the packages left, so the type goes from the cache too.
        const QString mime = QFileInfo(folder).path();
        if (QFileInfo(mime).isDir())
            if (const platform::StartResult started =
                    m_starter->start(QStringLiteral("update-mime-database \"%1\"").arg(mime));
                started.program)
                started.program->waitForExit(30000);
    }
}

void Uninstaller::removeFile(const RecordEntry& entry, const QString& host, UninstallReport& report) {
    if (!QFileInfo(host).isFile()) {
        m_log(QStringLiteral("Already gone: %1").arg(entry.path));
        return;
    }
    const std::optional<FileDigest> digest = digestOf(host);
    if (!digest || digest->sha256 != entry.sha256 || digest->size != entry.size)
        return keptChanged(entry.path, report);
    if (entry.replaced) {
        m_log(QStringLiteral("Kept, it replaced an earlier file that cannot come back: %1").arg(entry.path));
        report.replaced << entry.path;
        return;
    }
    QFile file(host);
    if (!file.remove()) {
        m_log(QStringLiteral("Cannot remove %1: %2").arg(entry.path, file.errorString()));
        report.failures << QStringLiteral("%1: %2").arg(entry.path, file.errorString());
        return;
    }
    m_log(QStringLiteral("Removed: %1").arg(entry.path));
    report.removed << entry.path;
}

void Uninstaller::restoreIni(const RecordEntry& entry, UninstallReport& report) {
    const QString name = QStringLiteral("%1 [%2] %3").arg(entry.path, entry.section, entry.key);
    const QString host = m_drives.toHostPath(entry.path);
    const platform::ProfileFile profile(host);
    if (host.isEmpty() || profile.document()->value(entry.section, entry.key) != entry.value)
        return keptChanged(name, report);
    const bool remove = entry.before != RecordEntry::Before::Value;
    // A section header that was there before the installation stays, keys or not.
    const auto emptySection = entry.before == RecordEntry::Before::SectionOnly
                                  ? platform::ProfileDocument::EmptySection::Keep
                                  : platform::ProfileDocument::EmptySection::Remove;
    if (const std::optional<platform::ProfileError> error =
            profile.update({{entry.section, entry.key, entry.previous, remove, emptySection}})) {
        m_log(QStringLiteral("Cannot put back %1: %2").arg(name, error->reason));
        report.failures << QStringLiteral("%1: %2").arg(name, error->reason);
        return;
    }
    // A file the installation created goes once nothing is left in it.
    if (entry.before == RecordEntry::Before::NoFile && profile.document()->serialize().trimmed().isEmpty())
        QFile::remove(host);
    m_log(QStringLiteral("Put back: %1").arg(name));
    report.restored << name;
}

void Uninstaller::removeDirectory(const RecordEntry& entry, UninstallReport& report) {
    const QString host = m_drives.toHostPath(entry.path);
    if (host.isEmpty() || !QFileInfo(host).isDir())
        return;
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
            removeFile(*it, it->path, report);
            if (it->kind == RecordEntry::Kind::Association && it->path.endsWith(QLatin1String(".xml")) &&
                !packageFolders.contains(QFileInfo(it->path).path()))
                packageFolders << QFileInfo(it->path).path();
            break;
        case RecordEntry::Kind::RegistryKey:
            restoreRegistryKey(*it, report);
            break;
        case RecordEntry::Kind::DefaultApplication:
            restoreDefaultApplication(*it, report);
            break;
        case RecordEntry::Kind::Ini:
            restoreIni(*it, report);
            break;
        case RecordEntry::Kind::Registration:
            m_log(QStringLiteral("Not undone, merged into the registration database: %1").arg(it->path));
            report.registrations << it->path;
            break;
        case RecordEntry::Kind::Directory:
            break;
        }
    }
    refreshMimeDatabases(packageFolders);
    // The record sits in the destination directory: it goes before the directories do.
    report.recordRemoved = QFile::remove(recordHostPath);
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (it->kind == RecordEntry::Kind::Directory)
            removeDirectory(*it, report);
    }
    return report;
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
    list(QStringLiteral("Registration files merged, which an uninstall does not take back:"),
         report.registrations);
    list(QStringLiteral("Could not be undone:"), report.failures);
    lines << (report.failures.isEmpty() ? QStringLiteral("Outcome: uninstallation complete")
                                        : QStringLiteral("Outcome: uninstallation not complete"));
    return lines;
}

namespace {

QString hostPathOf(const platform::DriveMap& drives, const QString& path) {
    const QString host = drives.toHostPath(path);
    return host.isEmpty() ? path : host;
}

} // namespace

bool uninstallFrom(const platform::DriveMap& drives, const QString& destination,
                   const std::function<void(const QString&)>& log) {
    QString record = hostPathOf(drives, destination);
    if (QFileInfo(record).isDir())
        record = hostPathOf(drives, destination + QLatin1Char('\\') + DefaultRecordName);
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) {
        log(QStringLiteral("No installation record to uninstall from: %1 (%2)")
                .arg(record, file.errorString()));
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
    const UninstallReport report = Uninstaller(drives, log, &starter).run(record, parsed.entries);
    for (const QString& line : summaryLines(report))
        log(line);
    return report.failures.isEmpty();
}

} // namespace installer

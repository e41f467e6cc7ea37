// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/record/SettingsRestore.h"

#include "installer/record/UndoJournal.h"
#include "platform/AtomicSave.h"
#include "platform/DriveMap.h"
#include "platform/InUseProbe.h"
#include "platform/MimeAppsList.h"
#include "platform/ProfileFile.h"
#include "platform/RegistrationDatabase.h"

#include <QFile>
#include <QFileInfo>

namespace installer {

namespace {

// Puts settings back one record entry at a time for registration keys and default applications,
// and a whole run of entries at once for an INI file. Each entry is first checked for reach, then
// its current value is compared with the installed one; only a match is undone. Whatever the
// outcome, the journal is told: put back, already back, kept as changed, or failed. An entry whose
// undo failed is also handed to leftToDo, so that a later uninstall can try it again.
QString writtenBy(const QString& holder) {
    return QStringLiteral("it is being written by %1")
        .arg(holder.isEmpty() ? QStringLiteral("another program") : holder);
}

// The setting is as the record found it before the installation: its earlier value, or none.
// An INI entry holds the earlier value as its line's text, blanks and quotes included.
bool asBeforeTheInstallation(const RecordEntry& entry, const std::optional<QString>& current) {
    // Without an earlier value, the setting being absent is the earlier state.
    if (entry.before != RecordEntry::Before::Value)
        return !current.has_value();
    // An absent value equals no text, not even an empty one, so a setting deleted since the
    // installation counts as changed when the record holds an earlier value.
    return current == (entry.kind == RecordEntry::Kind::Ini
                           ? platform::ProfileDocument::valueOfText(entry.previous)
                           : entry.previous);
}

} // namespace

SettingsRestore::SettingsRestore(const platform::DriveMap& drives, const InUseCheck& inUse,
                                 UndoJournal& journal)
    : m_drives(drives), m_inUse(inUse), m_journal(journal) {}

// Callers come here once the current value is known to differ from the installed one. With A
// replaced by B at installation, finding A is logged as already put back, and finding C is
// reported as kept.
void SettingsRestore::keptOrAlreadyBack(const RecordEntry& entry, const std::optional<QString>& current,
                                        const QString& name) {
    if (asBeforeTheInstallation(entry, current))
        m_journal.log(QStringLiteral("Already put back: %1").arg(name));
    else
        m_journal.keptChanged(name);
}

// Logs and reports both outcomes itself, so callers add nothing but leftToDo on failure. With
// removeFile set, the bytes are ignored.
bool SettingsRestore::savePutBack(const QString& name, const QString& host, const QByteArray& bytes,
                                  bool removeFile) {
    const std::optional<QString> failure =
        removeFile ? (QFile::remove(host) ? std::nullopt
                                          : std::optional<QString>(QStringLiteral("cannot remove it")))
                   : platform::saveAtomically(host, bytes);
    if (failure) {
        m_journal.log(QStringLiteral("Cannot put back %1: %2").arg(name, *failure));
        m_journal.report().failures << QStringLiteral("%1: %2").arg(name, *failure);
        return false;
    }
    m_journal.log(QStringLiteral("Put back: %1").arg(name));
    m_journal.report().restored << name;
    return true;
}

void SettingsRestore::restoreRegistryKey(const RecordEntry& entry) {
    const QString name = QStringLiteral("%1 %2").arg(entry.path, entry.key);
    const QString host = m_drives.toHostPath(entry.path);
    if (!m_journal.withinReach(entry, host))
        return;
    platform::RegistrationDatabase database = platform::RegistrationDatabase::read(host);
    if (host.isEmpty())
        return m_journal.keptChanged(name);
    // The key is touched only while it still holds the installed value; a later change by the user
    // or another program wins over the record.
    if (const std::optional<QString> current = database.value(entry.key); current != entry.value)
        return keptOrAlreadyBack(entry, current, name);
    if (entry.before == RecordEntry::Before::Value)
        database.set(entry.key, entry.previous);
    else
        database.remove(entry.key);
    // The file goes only if there was none before this entry and the put back left the database
    // empty. If keys remain, the file is saved with them instead.
    if (!savePutBack(name, host, database.text(),
                     entry.before == RecordEntry::Before::NoFile && database.isEmpty()))
        m_journal.leftToDo(entry);
}

void SettingsRestore::restoreDefaultApplication(const RecordEntry& entry) {
    const QString name = QStringLiteral("%1 [Default Applications] %2").arg(entry.path, entry.key);
    if (!m_journal.withinReach(entry, entry.path))
        return;
    if (const std::optional<QString> current = platform::defaultApplication(entry.path, entry.key);
        current != entry.value)
        return keptOrAlreadyBack(entry, current, name);
    const std::optional<QString> previous =
        entry.before == RecordEntry::Before::Value ? std::optional<QString>(entry.previous) : std::nullopt;
    // A section that existed without this key before the installation must survive losing its last
    // key; in the other cases an emptied one goes.
    const auto emptyDefaults = entry.before == RecordEntry::Before::SectionOnly
                                   ? platform::EmptyDefaults::Keep
                                   : platform::EmptyDefaults::Remove;
    if (const std::optional<QString> failure =
            platform::setDefaultApplication(entry.path, entry.key, previous, emptyDefaults)) {
        m_journal.log(QStringLiteral("Cannot put back %1: %2").arg(name, *failure));
        m_journal.report().failures << QStringLiteral("%1: %2").arg(name, *failure);
        m_journal.leftToDo(entry);
        return;
    }
    // The default is already put back here. What remains is whether the file itself should go:
    // only if the entry found no file and nothing is left in it, not even a byte.
    const bool created = entry.before == RecordEntry::Before::NoFile && QFileInfo(entry.path).size() == 0;
    if (!created) {
        m_journal.log(QStringLiteral("Put back: %1").arg(name));
        // The other branch gets its log line and report from savePutBack, so the name is reported
        // once either way.
        m_journal.report().restored << name;
    } else if (!savePutBack(name, entry.path, {}, true)) {
        m_journal.leftToDo(entry);
    }
}

// Works in three passes: decide each entry against a working copy, write the accepted changes in
// one update, then report. Reporting has to wait because the single update succeeds or fails for
// all of them together.
void SettingsRestore::restoreIni(const std::vector<const RecordEntry*>& run, const QString& host) {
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
        if (!m_journal.withinReach(*entry, host))
            continue;
        // Read from the working copy, not the file, so that several entries for one key unwind in
        // turn. If A became B and then B became C, the newest entry finds C and sets B; the older
        // one then finds its own B and sets A. Against the file it would find C and be taken for
        // changed.
        const std::optional<QString> current = working.value(entry->section, entry->key);
        const bool same = !host.isEmpty() && current == entry->value;
        // The value found is stored now, because later entries may alter the working copy before
        // the report is made.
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
        // Collected in the order applied to the working copy, so the file goes through the same
        // steps.
        writes.push_back({entry->section, entry->key, entry->previous, remove, emptySection});
        // One entry that found no file is enough, wherever it stands in the run.
        createdByRun = createdByRun || entry->before == RecordEntry::Before::NoFile;
    }
    // The file renamed into the place of one a running program writes would take its later
    // writes away: the values wait in the record for the next uninstall.
    const std::optional<platform::ProfileError> error =
        writes.empty() ? std::nullopt
        : m_inUse.probe && m_inUse.probe->inUse(host)
            ? std::optional(platform::ProfileError{host, writtenBy(m_inUse.probe->holder(host))})
            : profile.update(writes);
    // With one update for the run, an error means that none of the accepted entries counts as
    // done, so all of them are kept, in the order they were met.
    for (const Outcome& outcome : outcomes) {
        if (error && outcome.putBack)
            m_journal.leftToDo(*outcome.entry);
    }
    for (const auto& [name, entry, putBack, current] : outcomes) {
        if (!putBack) {
            // An empty host path cannot show that a value is back, so the entry is reported as
            // kept instead of being compared with its earlier state.
            if (host.isEmpty())
                m_journal.keptChanged(name);
            else
                keptOrAlreadyBack(*entry, current, name);
        } else if (error) {
            m_journal.log(QStringLiteral("Cannot put back %1: %2").arg(name, error->reason));
            m_journal.report().failures << QStringLiteral("%1: %2").arg(name, error->reason);
        } else {
            m_journal.log(QStringLiteral("Put back: %1").arg(name));
            m_journal.report().restored << name;
        }
    }
    // A file the installation created goes once nothing is left in it.
    if (!error && createdByRun && working.serialize().trimmed().isEmpty())
        QFile::remove(host);
}

} // namespace installer

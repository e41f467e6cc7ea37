#include "installer/record/InstallRecordWriter.h"

#include "installer/script/InstallState.h"
#include "platform/AtomicSave.h"
#include "platform/DriveMap.h"
#include "platform/PathSafety.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace installer {

InstallRecordWriter::InstallRecordWriter(const platform::DriveMap& drives, const InstallState& state,
                                         QString name, InstallerUi& ui)
    : m_drives(drives), m_state(state), m_name(std::move(name)), m_ui(ui) {}

QString InstallRecordWriter::recordPath() const {
    return m_drives.toHostPath(m_state.destinationDirectory + QLatin1Char('\\') + m_name);
}

void InstallRecordWriter::follow(const QString& path) {
    if (path == m_path)
        return;
    m_path = path;
    m_entries.clear();
    m_new.clear();
    m_refused = false;
    // The record is never read or written through a link: one there is replaced, not continued.
    const int fd = platform::openNoFollow(path, O_RDONLY);
    QFile earlier;
    if (fd < 0 || !earlier.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    const ParsedRecord parsed = parseRecord(earlier.readAll());
    if (!parsed.error.isEmpty()) {
        refuse(QStringLiteral("a file of that name that is no installation record is there"));
        return;
    }
    for (const RecordEntry& entry : parsed.entries)
        add(entry);
}

void InstallRecordWriter::add(const RecordEntry& entry) {
    m_entries << entry;
    if ((entry.kind == RecordEntry::Kind::File || entry.kind == RecordEntry::Kind::Menu) && !entry.replaced)
        m_new.insert(entry.path.toCaseFolded());
}

void InstallRecordWriter::addDigest(RecordEntry::Kind kind, const QString& path, const QString& hostPath,
                                    bool replaced) {
    const std::optional<FileDigest> digest = digestOf(hostPath);
    if (!digest) {
        m_ui.note(QStringLiteral("Not recorded, it cannot be read back: %1").arg(path));
        return;
    }
    RecordEntry entry;
    entry.kind = kind;
    entry.path = path;
    entry.size = digest->size;
    entry.sha256 = digest->sha256;
    entry.replaced = replaced && !m_new.contains(path.toCaseFolded());
    add(entry);
}

void InstallRecordWriter::refuse(const QString& reason) {
    if (!m_refused)
        m_ui.note(QStringLiteral("No installation record is written to %1: %2").arg(m_path, reason));
    m_refused = true;
}

void InstallRecordWriter::save() {
    if (m_refused)
        return;
    // The destination's folder comes first; entries wait in memory until it is there.
    if (!QFileInfo(QFileInfo(m_path).path()).isDir())
        return;
    const QString link = platform::untrustedLinkBelow(m_drives.driveFolderOf(m_state.destinationDirectory),
                                                      QFileInfo(m_path).path(), true);
    if (!link.isEmpty()) {
        refuse(QStringLiteral("%1 is a symbolic link that another user made").arg(link));
        return;
    }
    const std::optional<QString> failure =
        platform::saveAtomically(m_path, recordText(m_entries), platform::LinkAtName::Replace);
    if (failure && !m_failureShown)
        m_ui.note(QStringLiteral("The installation record %1 cannot be written: %2").arg(m_path, *failure));
    m_failureShown = m_failureShown || failure;
}

void InstallRecordWriter::directoryCreated(const QString& dosPath) {
    follow(recordPath());
    RecordEntry entry;
    entry.kind = RecordEntry::Kind::Directory;
    entry.path = dosPath;
    add(entry);
    save();
}

void InstallRecordWriter::fileHandled(const FileEvent& event) {
    if (!event.written)
        return;
    follow(recordPath());
    // The script named its record like one of its files: the file wins.
    if (QFileInfo(event.hostPath) == QFileInfo(m_path))
        refuse(QStringLiteral("an installed file has its name"));
    addDigest(RecordEntry::Kind::File, event.destination, event.hostPath, event.replaced);
    save();
}

void InstallRecordWriter::menuFileWritten(const QString& hostPath, bool replaced) {
    follow(recordPath());
    addDigest(RecordEntry::Kind::Menu, hostPath, hostPath, replaced);
    save();
}

void InstallRecordWriter::iniValueChanged(const IniChange& change) {
    follow(recordPath());
    RecordEntry entry;
    entry.kind = RecordEntry::Kind::Ini;
    entry.path = change.file;
    entry.section = change.section;
    entry.key = change.key;
    entry.value = change.value;
    entry.before = RecordEntry::Before(int(change.before));
    entry.previous = change.previous;
    add(entry);
    save();
}

void InstallRecordWriter::registrationMerged(const QString& dosPath) {
    follow(recordPath());
    RecordEntry entry;
    entry.kind = RecordEntry::Kind::Registration;
    entry.path = dosPath;
    add(entry);
    save();
}

} // namespace installer

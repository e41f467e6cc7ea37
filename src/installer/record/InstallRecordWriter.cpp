// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/record/InstallRecordWriter.h"

#include "installer/core/StringTable.h"
#include "installer/record/UnfinishedEntries.h"
#include "installer/script/InstallState.h"
#include "platform/DriveMap.h"
#include "platform/PathSafety.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace installer {

InstallRecordWriter::InstallRecordWriter(const platform::DriveMap& drives, InstallState& state,
                                         QString name, InstallerUi& ui)
    : m_drives(drives), m_state(state), m_name(std::move(name)), m_ui(ui) {}

InstallRecordWriter::~InstallRecordWriter() {
    closeRecord();
}

QString InstallRecordWriter::recordPath() const {
    // Looked up again only when the destination changes (or none was found), not once an entry.
    if (m_state.destinationDirectory != m_recordDestination || m_recordHostPath.isNull()) {
        m_recordDestination = m_state.destinationDirectory;
        m_recordHostPath = m_drives.toHostPath(m_recordDestination + QLatin1Char('\\') + m_name);
    }
    return m_recordHostPath;
}

void InstallRecordWriter::follow(const QString& path) {
    if (path == m_path)
        return;
    closeRecord();
    m_path = path;
    m_pending.clear();
    m_new.clear();
    m_whole = 0;
    m_refused = false;
    // The record is never read or written through a link: one there is replaced, not continued.
    const int fd = platform::openNoFollow(path, O_RDONLY);
    QFile earlier;
    if (fd < 0 || !earlier.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    const QByteArray text = earlier.readAll();
    const ParsedRecord parsed = parseRecord(text);
    if (!parsed.error.isEmpty()) {
        refuse(QStringLiteral("a file of that name that is no installation record is there"));
        return;
    }
    m_whole = text.lastIndexOf('\n') + 1;
    for (const RecordEntry& entry : parsed.entries) {
        if (broughtNew(entry))
            m_new.insert(platform::foldedName(entry.path));
    }
    // Only below the record's own folder: the record tells where to look, not what may go.
    removeLeftTemporaries(m_drives, parsed.entries, QFileInfo(path).path());
}

void InstallRecordWriter::add(const RecordEntry& entry) {
    if (m_refused)
        return;
    appendRecordLine(m_pending, entry);
    writePending();
}

bool InstallRecordWriter::openRecord() {
    if (m_fd >= 0)
        return true;
    // The destination's folder comes first; entries wait in memory until it is there.
    if (!QFileInfo(QFileInfo(m_path).path()).isDir())
        return false;
    const QString link = platform::untrustedLinkBelow(m_drives.driveFolderOf(m_state.destinationDirectory),
                                                      QFileInfo(m_path).path(), true);
    if (!link.isEmpty()) {
        refuse(QStringLiteral("%1 is a symbolic link that another user made").arg(link));
        return false;
    }
    const QByteArray name = QFile::encodeName(m_path);
    // Never through a link: what the record says goes into the record, and a link at its name
    // is replaced by a record of its own.
    m_fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (m_fd < 0 && errno == ELOOP && ::unlink(name.constData()) == 0) {
        errno = ENOENT;
        m_whole = 0;
    }
    // What a killed writer left unended goes.
    if (m_fd >= 0 && ::ftruncate(m_fd, m_whole) != 0) {
        failed(QString::fromLocal8Bit(std::strerror(errno)));
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    if (m_fd < 0 && errno == ENOENT) {
        m_fd =
            ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        m_drives.noteCreated(m_path);
    }
    if (m_fd < 0) {
        failed(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

void InstallRecordWriter::writePending() {
    if (m_pending.isEmpty() || !openRecord())
        return;
    if (m_whole == 0)
        m_pending.prepend(recordText({}));
    writeWhole(m_pending);
    // Emptied, not freed: the next entry's line is made in the same bytes.
    m_pending.truncate(0);
}

void InstallRecordWriter::writeWhole(const QByteArray& text) {
    // One write: a kill ends it whole or not at all, and an unended last line is no entry.
    const char* data = text.constData();
    qsizetype left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, std::size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed(QString::fromLocal8Bit(std::strerror(n < 0 ? errno : ENOSPC)));
            return;
        }
        data += n;
        left -= n;
        m_whole += n;
    }
}

void InstallRecordWriter::flush() {
    if (m_fd >= 0 && ::fdatasync(m_fd) != 0)
        failed(QString::fromLocal8Bit(std::strerror(errno)));
}

void InstallRecordWriter::closeRecord() {
    if (m_fd < 0)
        return;
    flush();
    ::close(m_fd);
    m_fd = -1;
}

void InstallRecordWriter::failed(const QString& reason) {
    // Nothing may be done that the record does not cover: an uninstall could not undo it.
    m_state.continueFlag.clear();
    if (m_failed)
        return;
    m_failed = true;
    m_ui.note(QStringLiteral("The installation record %1 cannot be written: %2").arg(m_path, reason));
    m_ui.showErrorBox(tableText(425), DialogOwner::StatusDialog);
}

void InstallRecordWriter::refuse(const QString& reason) {
    if (!m_refused)
        m_ui.note(QStringLiteral("No installation record is written to %1: %2").arg(m_path, reason));
    m_refused = true;
    m_pending.clear();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void InstallRecordWriter::addFile(RecordEntry::Kind kind, const QString& path, const QString& hostPath,
                                  bool replaced, const QByteArray& sha256, std::uint64_t size) {
    RecordEntry entry;
    entry.kind = kind;
    entry.path = path;
    entry.size = size;
    entry.sha256 = sha256;
    if (sha256.isEmpty()) {
        const std::optional<FileDigest> digest = digestOf(hostPath);
        if (!digest) {
            m_ui.note(QStringLiteral("Not recorded, it cannot be read back: %1").arg(path));
            return;
        }
        entry.size = digest->size;
        entry.sha256 = digest->sha256;
    }
    const QString key = platform::foldedName(path);
    entry.replaced = replaced && !m_new.contains(key);
    if (broughtNew(entry) && !m_refused)
        m_new.insert(key);
    add(entry);
}

void InstallRecordWriter::directoryCreated(const QString& dosPath) {
    follow(recordPath());
    RecordEntry entry;
    entry.kind = RecordEntry::Kind::Directory;
    entry.path = dosPath;
    add(entry);
}

void InstallRecordWriter::directoriesMade() {
    writePending();
}

void InstallRecordWriter::temporaryStarting(const QString& destination, const QString& temporaryHostPath) {
    follow(recordPath());
    RecordEntry entry;
    entry.kind = RecordEntry::Kind::Temporary;
    entry.path = destination;
    entry.temporary = temporaryHostPath.sliced(temporaryHostPath.lastIndexOf(QLatin1Char('/')) + 1);
    add(entry);
}

void InstallRecordWriter::fileHandled(const FileEvent& event) {
    if (!event.written)
        return;
    follow(recordPath());
    // The script named its record like one of its files: the file wins.
    if (event.hostPath == m_path)
        refuse(QStringLiteral("an installed file has its name"));
    addFile(RecordEntry::Kind::File, event.destination, event.hostPath, event.replaced, event.sha256,
            event.bytes);
}

void InstallRecordWriter::menuFileWritten(const QString& hostPath, bool replaced) {
    follow(recordPath());
    addFile(RecordEntry::Kind::Menu, hostPath, hostPath, replaced);
}

void InstallRecordWriter::iniValueChanged(const IniChange& change) {
    addKeyChange(RecordEntry::Kind::Ini,
                 {change.file, change.key, change.value, change.before, change.previous}, change.section);
}

void InstallRecordWriter::addKeyChange(RecordEntry::Kind kind, const KeyChange& change,
                                       const QString& section) {
    follow(recordPath());
    RecordEntry entry;
    entry.kind = kind;
    entry.path = change.file;
    entry.section = section;
    entry.key = change.key;
    entry.value = change.value;
    entry.before = RecordEntry::Before(int(change.before));
    entry.previous = change.previous;
    add(entry);
}

void InstallRecordWriter::registryKeyChanged(const KeyChange& change) {
    addKeyChange(RecordEntry::Kind::RegistryKey, change);
}

void InstallRecordWriter::defaultApplicationChanged(const KeyChange& change) {
    addKeyChange(RecordEntry::Kind::DefaultApplication, change);
}

void InstallRecordWriter::associationFileWritten(const QString& hostPath, bool replaced) {
    follow(recordPath());
    addFile(RecordEntry::Kind::Association, hostPath, hostPath, replaced);
}

void InstallRecordWriter::fileRewritten(const QString& dosPath, const QString& hostPath) {
    follow(recordPath());
    // Its new content is what an uninstall finds; one the installation brought stays its own.
    addFile(RecordEntry::Kind::File, dosPath, hostPath, true);
}

void InstallRecordWriter::registrationMerged(const QString& dosPath) {
    follow(recordPath());
    RecordEntry entry;
    entry.kind = RecordEntry::Kind::Registration;
    entry.path = dosPath;
    add(entry);
}

} // namespace installer

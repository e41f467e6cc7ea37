// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DriveMap.h"

#include "platform/FileService.h"
#include "platform/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

namespace platform {

namespace {

std::optional<QChar> driveLetter(QChar c) {
    const QChar upper = c.toUpper();
    if (upper >= u'A' && upper <= u'Z')
        return upper;
    return std::nullopt;
}

QString cleanFolder(const QString& folder) {
    return QDir::cleanPath(QDir(folder).absolutePath());
}

QString childPath(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The path of hostPath below root ("" for root itself), or nothing when it is outside.
std::optional<QString> relativeInside(const QString& hostPath, const QString& root) {
    if (root.isEmpty() || hostPath.isEmpty())
        return std::nullopt;
    if (root == u'/')
        return hostPath.mid(1);
    if (hostPath == root)
        return QString();
    if (hostPath.startsWith(root) && hostPath[root.size()] == u'/')
        return hostPath.mid(root.size() + 1);
    return std::nullopt;
}

std::optional<DriveKind> kindNamed(const QString& word) {
    const QString name = word.trimmed().toLower();
    if (name == u"fixed")
        return DriveKind::Fixed;
    if (name == u"removable")
        return DriveKind::Removable;
    if (name == u"remote")
        return DriveKind::Remote;
    return std::nullopt;
}

} // namespace

std::optional<DriveMap::FolderState> DriveMap::folderState(const QString& folder) {
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderState{qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino)};
}

DriveMap DriveMap::fromEnvironment() {
    QString root = qEnvironmentVariable("DOSDRIVES");
    if (root.isEmpty()) {
        // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        if (data.isEmpty() || QDir::isRelativePath(data))
            data = QDir::homePath() + QStringLiteral("/.local/share");
        root = data + QStringLiteral("/dosdrives");
    }
    return DriveMap(root);
}

DriveMap::DriveMap(const QString& rootFolder) : m_root(cleanFolder(rootFolder)) {
    const QString driveC = childPath(m_root, QStringLiteral("c"));
    makeHostFolders(driveC);
    m_drives.insert(u'C', Drive{u'C', driveC, DriveKind::Fixed});
    m_drives.insert(u'Z', Drive{u'Z', QStringLiteral("/"), DriveKind::Fixed});
    readDrivesFile();
}

void DriveMap::readDrivesFile() {
    QFile file(childPath(m_root, QStringLiteral("drives.ini")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const ProfileDocument doc = ProfileDocument::parse(file.readAll());
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
        if (letter == u'C' || letter == u'Z')
            continue;
        const auto entry = doc.value(QStringLiteral("Drives"), QString(QChar(letter)));
        if (!entry)
            continue;
        QString folder = *entry;
        DriveKind kind = DriveKind::Fixed;
        const qsizetype comma = folder.lastIndexOf(u',');
        if (comma >= 0) {
            if (const auto named = kindNamed(folder.mid(comma + 1))) {
                kind = *named;
                folder.truncate(comma);
            }
        }
        folder = folder.trimmed();
        if (folder.isEmpty())
            continue;
        m_drives.insert(letter, Drive{letter, cleanFolder(QDir(m_root).absoluteFilePath(folder)), kind});
    }
}

std::optional<Drive> DriveMap::drive(QChar letter) const {
    const auto upper = driveLetter(letter);
    if (!upper)
        return std::nullopt;
    const auto it = m_drives.constFind(*upper);
    if (it == m_drives.constEnd())
        return std::nullopt;
    return *it;
}

DriveKind DriveMap::kind(QChar letter) const {
    const auto found = drive(letter);
    return found ? found->kind : DriveKind::None;
}

DriveMap::DosPath DriveMap::split(const QString& dosPath, QChar defaultLetter) const {
    QString rest = dosPath.left(dosPath.indexOf(QChar(u'\0')));
    DosPath result{defaultLetter, {}};
    if (rest.size() >= 2 && rest[1] == u':') {
        // An invalid letter leaves a letter no drive has, so the path maps nowhere.
        result.letter = driveLetter(rest[0]).value_or(QChar(u'?'));
        rest = rest.mid(2);
    }
    rest.replace(u'/', u'\\');
    QStringList parts;
    if (!rest.startsWith(u'\\'))
        parts = currentDirectory(result.letter).split(u'\\', Qt::SkipEmptyParts);
    parts += rest.split(u'\\', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == u".")
            continue;
        if (part == u"..") {
            if (result.components.isEmpty())
                result.climbsAboveRoot = true;
            else
                result.components.removeLast();
            continue;
        }
        result.components.append(part);
    }
    return result;
}

QString DriveMap::folderKey(QChar letter, const QStringList& components) {
    return QString(letter) + QLatin1Char(':') + components.join(u'\\');
}

DriveMap::KnownFolder* DriveMap::knownFolder(const Drive& drive, const QStringList& components,
                                             QString& host) const {
    const QString key = folderKey(drive.letter, components);
    const auto known = m_knownFolders.find(key);
    if (known != m_knownFolders.end()) {
        if (folderState(known->host) == known->state) {
            host = known->host;
            return &*known;
        }
        m_knownFolders.erase(known);
    }
    host = drive.hostRoot;
    bool existing = true;
    for (const QString& component : components) {
        // Once a component is missing, nothing below it can exist: keep the rest as given.
        const QString entry = existing ? existingEntry(host, component) : QString();
        existing = !entry.isEmpty();
        host = childPath(host, existing ? entry : component);
    }
    const std::optional<FolderState> state = existing ? folderState(host) : std::nullopt;
    if (!state)
        return nullptr;
    return &*m_knownFolders.insert(key, KnownFolder{host, *state});
}

const DriveMap::KnownFolder* DriveMap::unchangedFolder(const QString& dosFolder) const {
    const DosPath path = split(dosFolder, m_currentDrive);
    const auto known = m_knownFolders.constFind(folderKey(path.letter, path.components));
    if (known == m_knownFolders.cend() || folderState(known->host) != known->state)
        return nullptr;
    return &*known;
}

QString DriveMap::toHostPath(const QString& dosPath) const {
    const DosPath path = split(dosPath, m_currentDrive);
    const auto target = drive(path.letter);
    if (!target)
        return {};
    if (path.components.isEmpty())
        return target->hostRoot;
    QString folder;
    const KnownFolder* known =
        knownFolder(*target, path.components.first(path.components.size() - 1), folder);
    const QString& name = path.components.last();
    const QString entry = known ? existingEntry(folder, name, known->state) : QString();
    return childPath(folder, entry.isEmpty() ? name : entry);
}

void DriveMap::markChecked(const QString& dosFolder) const {
    const DosPath path = split(dosFolder, m_currentDrive);
    const auto target = drive(path.letter);
    QString host;
    if (KnownFolder* known = target ? knownFolder(*target, path.components, host) : nullptr)
        known->checked = true;
}

bool DriveMap::isChecked(const QString& dosFolder) const {
    const KnownFolder* known = unchangedFolder(dosFolder);
    return known && known->checked;
}

QString DriveMap::existingEntry(const QString& folder, const QString& name,
                                std::optional<FolderState> state) const {
    struct stat st {};
    if (::lstat(QFile::encodeName(childPath(folder, name)).constData(), &st) == 0)
        return name;
    if (!state)
        state = folderState(folder);
    if (!state)
        return {};
    FolderNames& names = m_folderNames[folder];
    const auto stillThere = [&](const QString& entry) {
        return ::lstat(QFile::encodeName(childPath(folder, entry)).constData(), &st) == 0;
    };
    // A name known from before is checked: a change within the clock tick of the last look
    // leaves the folder's time as it was.
    const QString known = names.byFolded.value(name.toCaseFolded());
    if (names.state != *state || (!known.isEmpty() && !stillThere(known))) {
        names = {*state, {}};
        const QStringList entries = QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        // Backwards, so that of names equal but for case the first in name order stays.
        for (auto it = entries.crbegin(); it != entries.crend(); ++it)
            names.byFolded.insert(it->toCaseFolded(), *it);
    }
    return names.byFolded.value(name.toCaseFolded());
}

void DriveMap::noteCreated(const QString& hostPath) const {
    const qsizetype slash = hostPath.lastIndexOf(u'/');
    if (slash < 0)
        return;
    const QString folder = slash == 0 ? QStringLiteral("/") : hostPath.left(slash);
    const QString name = hostPath.mid(slash + 1);
    const auto names = m_folderNames.find(folder);
    const auto isFolder = [&folder](const KnownFolder& known) { return known.host == folder; };
    if (names == m_folderNames.end() &&
        std::none_of(m_knownFolders.cbegin(), m_knownFolders.cend(), isFolder))
        return;
    const std::optional<FolderState> state = folderState(folder);
    // The folder's change is the program's own: what is known of it stays.
    for (auto known = m_knownFolders.begin(); known != m_knownFolders.end();) {
        if (known->host != folder)
            ++known;
        else if (state)
            (known++)->state = *state;
        else
            known = m_knownFolders.erase(known);
    }
    if (names == m_folderNames.end())
        return;
    if (!state) {
        m_folderNames.erase(names);
        return;
    }
    names->state = *state;
    const QString folded = name.toCaseFolded();
    if (!names->byFolded.contains(folded))
        names->byFolded.insert(folded, name);
}

bool DriveMap::climbsAboveRoot(const QString& dosPath) const {
    return split(dosPath, m_currentDrive).climbsAboveRoot;
}

QString DriveMap::driveFolderOf(const QString& dosPath) const {
    const auto target = drive(split(dosPath, m_currentDrive).letter);
    return target ? target->hostRoot : QString();
}

QString DriveMap::existingFolderOf(const QString& dosPath) const {
    const QString root = driveFolderOf(dosPath);
    if (root.isEmpty())
        return {};
    QString folder = toHostPath(dosPath);
    while (folder.size() > root.size() && !QFileInfo(folder).isDir())
        folder = QFileInfo(folder).path();
    return folder.size() > root.size() ? folder : root;
}

QString DriveMap::toDosPath(const QString& hostPath) const {
    const QString path = QDir::cleanPath(QFileInfo(hostPath).absoluteFilePath());
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    QChar bestLetter;
    QString bestRelative;
    qsizetype bestLength = -1;
    const auto consider = [&](QChar letter, const QString& candidate, const QString& root) {
        const auto relative = relativeInside(candidate, root);
        // The longest root wins; among equal ones the first letter (QMap order), so C: before Z:.
        if (relative && root.size() > bestLength) {
            bestLetter = letter;
            bestRelative = *relative;
            bestLength = root.size();
        }
    };
    for (const Drive& d : m_drives) {
        consider(d.letter, path, d.hostRoot);
        // A dialog may hand back the resolved form of a root reached through a symbolic link.
        const QString canonicalRoot = QFileInfo(d.hostRoot).canonicalFilePath();
        if (!canonicalPath.isEmpty() && canonicalRoot != d.hostRoot)
            consider(d.letter, canonicalPath, canonicalRoot);
    }
    // Z: holds "/", so some drive always matched.
    return QString(bestLetter) + QStringLiteral(":\\") + bestRelative.replace(u'/', u'\\');
}

bool DriveMap::isReady(QChar letter) const {
    const auto target = drive(letter);
    if (!target || !QFileInfo(target->hostRoot).isDir())
        return false;
    return target->kind != DriveKind::Removable ||
           !QDir(target->hostRoot)
                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool DriveMap::isReadyFor(const QString& dosPath) const {
    return isReady(split(dosPath, m_currentDrive).letter);
}

int DriveMap::makeFolders(const QString& dosPath) const {
    const auto target = drive(split(dosPath, m_currentDrive).letter);
    if (!target)
        return DosError::InvalidDrive;
    if (!isReady(target->letter))
        return DosError::NotReady;
    return makeHostFolders(toHostPath(dosPath), target->hostRoot);
}

QString DriveMap::hostWindowsDirectory() const {
    const QString folder = toHostPath(windowsDirectory());
    makeHostFolders(folder);
    return folder;
}

QString DriveMap::hostSystemDirectory() const {
    const QString folder = toHostPath(systemDirectory());
    makeHostFolders(folder);
    return folder;
}

bool DriveMap::setCurrentDrive(QChar letter) {
    const auto target = drive(letter);
    if (!target)
        return false;
    m_currentDrive = target->letter;
    return true;
}

QString DriveMap::currentDirectory(QChar letter) const {
    const auto upper = driveLetter(letter);
    return upper ? m_currentDirs.value(*upper, QStringLiteral("\\")) : QStringLiteral("\\");
}

void DriveMap::setCurrentDirectory(QChar letter, const QString& dir) {
    const DosPath path = split(dir, driveLetter(letter).value_or(QChar(u'?')));
    if (!driveLetter(path.letter))
        return;
    m_currentDirs.insert(path.letter, u'\\' + path.components.join(u'\\'));
}

} // namespace platform

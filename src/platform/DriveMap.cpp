// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DriveMap.h"

#include "platform/FileService.h"
#include "platform/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// The folder's change time and inode, or nothing when it is no folder.
std::optional<std::pair<qint64, quint64>> folderState(const QString& folder) {
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return std::pair{qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino)};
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

QString DriveMap::toHostPath(const QString& dosPath) const {
    const DosPath path = split(dosPath, m_currentDrive);
    const auto target = drive(path.letter);
    if (!target)
        return {};
    QString host = target->hostRoot;
    bool existing = true;
    for (const QString& component : path.components) {
        // Once a component is missing, nothing below it can exist: keep the rest as given.
        const QString entry = existing ? existingEntry(host, component) : QString();
        existing = !entry.isEmpty();
        host = childPath(host, existing ? entry : component);
    }
    return host;
}

QString DriveMap::existingEntry(const QString& folder, const QString& name) const {
    struct stat st {};
    if (::lstat(QFile::encodeName(childPath(folder, name)).constData(), &st) == 0)
        return name;
    const std::optional<std::pair<qint64, quint64>> state = folderState(folder);
    if (!state)
        return {};
    FolderNames& names = m_folderNames[folder];
    const auto stillThere = [&](const QString& entry) {
        return ::lstat(QFile::encodeName(childPath(folder, entry)).constData(), &st) == 0;
    };
    // A name known from before is checked: a change within the clock tick of the last look
    // leaves the folder's time as it was.
    const QString known = names.byFolded.value(name.toCaseFolded());
    if (names.changed != state->first || names.inode != state->second ||
        (!known.isEmpty() && !stillThere(known))) {
        names = {state->first, state->second, {}};
        const QStringList entries = QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        // Backwards, so that of names equal but for case the first in name order stays.
        for (auto it = entries.crbegin(); it != entries.crend(); ++it)
            names.byFolded.insert(it->toCaseFolded(), *it);
    }
    return names.byFolded.value(name.toCaseFolded());
}

void DriveMap::noteCreated(const QString& hostPath) const {
    const QFileInfo info(hostPath);
    const auto known = m_folderNames.find(info.path());
    if (known == m_folderNames.end())
        return;
    const std::optional<std::pair<qint64, quint64>> state = folderState(info.path());
    if (!state) {
        m_folderNames.erase(known);
        return;
    }
    known->changed = state->first;
    known->inode = state->second;
    if (!known->byFolded.contains(info.fileName().toCaseFolded()))
        known->byFolded.insert(info.fileName().toCaseFolded(), info.fileName());
}

bool DriveMap::climbsAboveRoot(const QString& dosPath) const {
    return split(dosPath, m_currentDrive).climbsAboveRoot;
}

QString DriveMap::driveFolderOf(const QString& dosPath) const {
    const auto target = drive(split(dosPath, m_currentDrive).letter);
    return target ? target->hostRoot : QString();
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

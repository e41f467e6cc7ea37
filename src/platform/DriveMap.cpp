// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DriveMap.h"

#include "platform/FileService.h"
#include "platform/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include <dirent.h>
#include <sys/stat.h>

namespace platform {

namespace {

// The range is tested after folding, so 'c' gives 'C' and '1' gives nothing. Callers thus hold the
// capital under which m_drives and m_currentDirs are keyed.
std::optional<QChar> driveLetter(QChar c) {
    const QChar upper = c.toUpper();
    if (upper >= u'A' && upper <= u'Z')
        return upper;
    return std::nullopt;
}

// Leaves an absolute path without a trailing slash, except for "/" itself. relativeInside() relies
// on that form when it looks for a slash right behind the root.
QString cleanFolder(const QString& folder) {
    return QDir::cleanPath(QDir(folder).absolutePath());
}

QString childPath(const QString& folder, QStringView name) {
    QString path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    // A root of "/" already ends in the separator: "/" and "etc" give "/etc", not "//etc".
    if (!folder.endsWith(u'/'))
        path.append(u'/');
    return path.append(name);
}

// The system's name of folder/name, in a buffer kept for the next one: the lookups of thousands
// of files allocate nothing for it.
const char* entryName(std::string& buffer, const QByteArray& folder, QStringView name) {
    buffer.assign(folder.constData(), std::size_t(folder.size()));
    if (!buffer.ends_with('/'))
        buffer += '/';
    // ASCII characters are the same single byte in the host's encoding and are copied as they are;
    // any other name goes through QFile's encoding as a whole. The returned pointer is into
    // buffer, so the next call with the same buffer ends its use.
    const bool ascii = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        const QByteArray encoded = QFile::encodeName(name.toString());
        return buffer.append(encoded.constData(), std::size_t(encoded.size())).c_str();
    }
    for (const QChar c : name)
        buffer += char(c.unicode());
    return buffer.c_str();
}

} // namespace

// The key under which names differing just in case meet. ASCII names are folded here in one pass;
// the first character beyond ASCII drops that work and hands the whole name to Qt's case folding,
// so the two ways are never mixed within one name.
QString foldedName(QStringView name) {
    QString folded(name.size(), Qt::Uninitialized);
    QChar* out = folded.data();
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return name.toString().toCaseFolded();
        *out++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u);
    }
    return folded;
}

namespace {

// "\A\NAME" with no "." or ".." part, no empty one, no "/" and no NUL: a path below a drive's
// root that split() would give back as it is.
bool isPlainBelowRoot(QStringView path) {
    if (path.size() < 2 || path[0] != u'\\' || path.endsWith(u'\\'))
        return false;
    qsizetype partStart = 1;
    // The loop runs one step past the end, where a backslash is assumed, so the last part is
    // checked like the others. In "\A\.." the step at index 5 closes the part that began at 3,
    // finds ".." and refuses the path.
    for (qsizetype i = 1; i <= path.size(); ++i) {
        const char16_t c = i < path.size() ? path[i].unicode() : u'\\';
        if (c == u'/' || c == u'\0')
            return false;
        if (c != u'\\')
            continue;
        const QStringView part = path.sliced(partStart, i - partStart);
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
        partStart = i + 1;
    }
    return true;
}

// The same with a drive letter before it ("X:\A\NAME").
bool isPlainAbsolute(QStringView path) {
    // The letter itself is not checked here: "1:\A" passes too, and the drive lookup made by
    // locate() and markChecked() turns it down. Four characters are the least, as in "C:\A"; a
    // bare "C:\" takes the longer way through split().
    return path.size() >= 4 && path[1] == u':' && isPlainBelowRoot(path.sliced(2));
}

// The name with a-z in capitals; empty when it is not all ASCII or has no small letter.
QString asciiCapitals(QStringView name) {
    QString capitals(name.size(), Qt::Uninitialized);
    bool changed = false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char16_t c = name[i].unicode();
        if (c >= 0x80)
            return {};
        if (c >= u'a' && c <= u'z') {
            c = char16_t(c - u'a' + u'A');
            changed = true;
        }
        capitals[i] = QChar(c);
    }
    // An unchanged name is reported as empty because existingEntry() has by then already looked
    // for it under that very spelling.
    return changed ? capitals : QString();
}

// Every entry of a folder but "." and "..", by its case-folded name; of names equal but for case
// the first in name order (as QString compares them) stands for them. Read straight from the
// folder: a folder of thousands of files costs no sorted list of file infos.
QHash<QString, QString> listedByFolded(const QByteArray& folderName) {
    QHash<QString, QString> byFolded;
    DIR* dir = ::opendir(folderName.constData());
    if (!dir)
        return byFolded;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        // A folded name met for the first time gets an empty string here, which no real entry has,
        // so empty means none kept yet. With "Readme.txt" and "README.TXT" the second is kept
        // whichever the folder yields first, since 'E' sorts before 'e'.
        QString& kept = byFolded[foldedName(name)];
        if (kept.isEmpty() || name < kept)
            kept = name;
    }
    ::closedir(dir);
    return byFolded;
}

qint64 nanoseconds(const struct timespec& time) {
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// The path of hostPath below root ("" for root itself), or nothing when it is outside.
std::optional<QString> relativeInside(const QString& hostPath, const QString& root) {
    if (root.isEmpty() || hostPath.isEmpty())
        return std::nullopt;
    if (root == u'/')
        return hostPath.mid(1);
    if (hostPath == root)
        return QString();
    // The slash must follow the root directly, or "/home/ab" would count as lying inside
    // "/home/a". The index is within the string: hostPath begins with root and, being unequal to
    // it, is longer.
    if (hostPath.startsWith(root) && hostPath[root.size()] == u'/')
        return hostPath.mid(root.size() + 1);
    return std::nullopt;
}

// An unknown word gives nothing rather than a default, which lets readDrivesFile() tell a drive
// kind from a comma that belongs to the folder's name.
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

std::optional<DriveMap::FolderState> DriveMap::folderState(const QByteArray& hostName) {
    // The entry itself: a link put in a folder's place is a change even where it leads to the
    // very folder that was there.
    struct stat st {};
    if (::lstat(hostName.constData(), &st) != 0)
        return std::nullopt;
    // Adding or removing an entry moves the folder's modification time, and another folder put in
    // its place has another inode. Comparing the two therefore shows whether remembered names may
    // still be used, without reading the folder.
    FolderState state{nanoseconds(st.st_mtim), quint64(st.st_ino)};
    // A new file in the target does not touch the link's own time, so the target's time and inode
    // are kept as well. The second look overwrites st, and the directory check below then judges
    // the target instead of the link.
    if (S_ISLNK(st.st_mode)) {
        if (::stat(hostName.constData(), &st) != 0)
            return std::nullopt;
        state.targetChanged = nanoseconds(st.st_mtim);
        state.targetInode = quint64(st.st_ino);
    }
    if (!S_ISDIR(st.st_mode))
        return std::nullopt;
    return state;
}

// DOSDRIVES names the folder holding the drives and wins over the XDG location; set but empty, it
// counts as not set.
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
        // The last comma is taken and counts as a separator just when a drive kind follows it.
        // "/media/cd,removable" gives the folder "/media/cd" as Removable, while "/data/a,b" stays
        // whole and is Fixed.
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
        // A relative folder is taken from the drives' root, not from the working directory.
        // Whether it exists is not asked here; isReady() finds that out at the time of use.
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
    // The path ends at the first NUL. Without one indexOf() gives -1, for which left() returns the
    // whole text.
    QString rest = dosPath.left(dosPath.indexOf(QChar(u'\0')));
    DosPath result{defaultLetter, {}};
    if (rest.size() >= 2 && rest[1] == u':') {
        // An invalid letter leaves a letter no drive has, so the path maps nowhere.
        result.letter = driveLetter(rest[0]).value_or(QChar(u'?'));
        rest = rest.mid(2);
    }
    rest.replace(u'/', u'\\');
    QStringList parts;
    // A path without a leading backslash starts in the current directory of its own drive, not of
    // the current one. With "\A" current on D:, "D:X.TXT" becomes the components A and X.TXT.
    if (!rest.startsWith(u'\\'))
        parts = currentDirectory(result.letter).split(u'\\', Qt::SkipEmptyParts);
    parts += rest.split(u'\\', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == u".")
            continue;
        // A ".." at the root is dropped but remembered: "C:\..\A" yields the component A with
        // climbsAboveRoot set. The mapped path thus stays below the drive's root, and callers can
        // still refuse such a path.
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

// Gives "C:\A\B", and "C:" for the root, with no backslash at the end. recentKey() must produce
// the same form, since both kinds of key are looked up in m_knownFolders. Case is kept, so two
// spellings of one folder have two keys.
QString DriveMap::folderKey(QChar letter, const QStringList& components) {
    QString key = QString(letter) + QLatin1Char(':');
    for (const QString& component : components)
        key.append(u'\\').append(component);
    return key;
}

QString DriveMap::recentKey(QChar letter, QStringView rest) const {
    for (const QString& key : m_recentKeys) {
        if (key.size() == rest.size() + 1 && key[0] == letter && QStringView(key).sliced(1) == rest)
            return key;
    }
    // The slots are overwritten in turn. A key handed out earlier keeps its text even so: QString
    // shares its data implicitly, and changing a slot whose text is still held elsewhere detaches
    // it first.
    QString& key = m_recentKeys[m_nextRecent++ % std::size(m_recentKeys)];
    key.resize(0);
    key.reserve(rest.size() + 1);
    key.append(letter).append(rest);
    return key;
}

QString DriveMap::keyOfFolder(const QString& dosFolder) const {
    if (isPlainAbsolute(dosFolder))
        return recentKey(dosFolder[0].toUpper(), QStringView(dosFolder).sliced(1));
    const DosPath path = split(dosFolder, m_currentDrive);
    return folderKey(path.letter, path.components);
}

// Tells whether a remembered folder still is as it was. During a SteadyLook the host is asked once
// per folder, and known.look records that; outside of one each call asks again. A folder that has
// gone compares unequal and so counts as changed.
bool DriveMap::unchanged(KnownFolder& known) const {
    const bool steady = m_steadyLooks > 0;
    if (steady && known.look == m_look)
        return true;
    if (folderState(known.hostName) != known.state)
        return false;
    if (steady)
        known.look = m_look;
    return true;
}

// Finds the host folder for a key, from memory or by walking down from the drive's root. host is
// filled in even when the result is null: with "/r/c/apps" on disk and no "new" in it,
// "C:\APPS\NEW" gives "/r/c/apps/NEW". A remembered folder that has changed is erased, its checked
// mark with it, and looked up afresh.
DriveMap::KnownFolder* DriveMap::knownFolder(const Drive& drive, const QString& key, QString& host) const {
    const auto known = m_knownFolders.find(key);
    if (known != m_knownFolders.end()) {
        if (unchanged(known->second)) {
            host = known->second.host;
            return &known->second;
        }
        m_knownFolders.erase(known);
    }
    host = drive.hostRoot;
    bool existing = true;
    // The key holds the components after "X:", each behind a backslash.
    for (const QStringView component : QStringView(key).sliced(2).split(u'\\', Qt::SkipEmptyParts)) {
        // Once a component is missing, nothing below it can exist: keep the rest as given.
        const QString entry = existing ? existingEntry(host, QFile::encodeName(host), component) : QString();
        existing = !entry.isEmpty();
        host = childPath(host, existing ? QStringView(entry) : component);
    }
    const QByteArray hostName = QFile::encodeName(host);
    const std::optional<FolderState> state = existing ? folderState(hostName) : std::nullopt;
    if (!state)
        return nullptr;
    KnownFolder& found =
        m_knownFolders.insert_or_assign(key, KnownFolder{host, hostName, *state}).first->second;
    if (m_steadyLooks > 0)
        found.look = m_look;
    return &found;
}

// Nothing means there is no such drive; an empty key means the path is the drive's root, with just
// folder set. Otherwise key and folder are those of the parent, and known is null when that parent
// does not exist. For a plain path name is a view into dosPath, which must outlive the result.
std::optional<DriveMap::Located> DriveMap::locate(const QString& dosPath) const {
    Located found;
    std::optional<Drive> target;
    if (isPlainAbsolute(dosPath)) {
        const QChar letter = dosPath[0].toUpper();
        target = drive(letter);
        if (!target)
            return std::nullopt;
        const qsizetype slash = dosPath.lastIndexOf(u'\\');
        // For "c:\DOS\EDIT.COM" the last backslash is at 6, so the five characters from 1 on are
        // ":\DOS"; the key becomes "C:\DOS" and the name "EDIT.COM".
        found.key = recentKey(letter, QStringView(dosPath).sliced(1, slash - 1));
        found.name = QStringView(dosPath).sliced(slash + 1);
    } else {
        const DosPath path = split(dosPath, m_currentDrive);
        target = drive(path.letter);
        if (!target)
            return std::nullopt;
        if (path.components.isEmpty()) {
            found.folder = target->hostRoot;
            return found;
        }
        found.key = folderKey(path.letter, path.components.first(path.components.size() - 1));
        // name is a view, so the strings it points into are kept in the result; path ends with
        // this block.
        found.components = path.components;
        found.name = found.components.constLast();
    }
    found.known = knownFolder(*target, found.key, found.folder);
    return found;
}

DriveMap::HostEntry DriveMap::toHostEntry(const QString& dosPath) const {
    const std::optional<Located> located = locate(dosPath);
    if (!located)
        return {};
    if (located->key.isEmpty())
        return {located->folder, {}};
    HostEntry found;
    // The state that knownFolder() has just confirmed is passed along, which saves existingEntry()
    // a second look at the folder.
    const QString entry = located->known ? existingEntry(located->folder, located->known->hostName,
                                                         located->name, located->known->state, &found.seen)
                                         : QString();
    // With no entry of that name in any case, the path ends in the name as given, so a file yet to
    // be created has a path too.
    found.path = childPath(located->folder, entry.isEmpty() ? located->name : QStringView(entry));
    return found;
}

// The parent folder is spelled as on the host but the name as the caller wrote it, without a
// search for another case. The result is empty for a drive's root, a missing folder or an unknown
// drive.
QString DriveMap::spelledHostPath(const QString& dosPath) const {
    const std::optional<Located> located = locate(dosPath);
    if (!located || located->key.isEmpty() || !located->known)
        return {};
    return childPath(located->folder, located->name);
}

void DriveMap::markChecked(const QString& dosFolder) const {
    const QString key = keyOfFolder(dosFolder);
    const auto target = drive(key[0]);
    QString host;
    if (KnownFolder* known = target ? knownFolder(*target, key, host) : nullptr)
        known->checked = true;
}

bool DriveMap::isChecked(const QString& dosFolder) const {
    const auto known = m_knownFolders.find(keyOfFolder(dosFolder));
    // Asks just what is remembered and enters nothing new. A folder changed since its mark was set
    // reads as unchecked.
    return known != m_knownFolders.end() && known->second.checked && unchanged(known->second);
}

DriveMap::SteadyLook::SteadyLook(const DriveMap& drives) : m_drives(drives) {
    // Looks may nest, and the outermost alone moves m_look on. That makes earlier confirmations
    // stale at its start, while inner looks go on using those of the outer one. Changes made by
    // others to a folder already confirmed go unnoticed until it ends.
    if (m_drives.m_steadyLooks++ == 0)
        ++m_drives.m_look;
}

DriveMap::SteadyLook::~SteadyLook() {
    if (--m_drives.m_steadyLooks == 0)
        ++m_drives.m_look;
}

// Gives the name as it stands on the host, or an empty string. The exact spelling is tried first,
// so "a.txt" and "A.TXT" side by side are each reached by their own name; then come the remembered
// names, the spelling in capitals and last a new listing. A name taken from the listing leaves
// seen as the caller set it.
QString DriveMap::existingEntry(const QString& folder, const QByteArray& folderName, QStringView name,
                                std::optional<FolderState> state, EntrySeen* seen) const {
    struct stat st {};
    const auto found = [&](QStringView entry) {
        if (seen)
            *seen = S_ISREG(st.st_mode)
                        ? EntrySeen{EntrySeen::Kind::RegularFile, unsigned(st.st_mode & 07777)}
                        : EntrySeen{EntrySeen::Kind::Other};
        return entry.toString();
    };
    if (::lstat(entryName(m_nameBuffer, folderName, name), &st) == 0)
        return found(name);
    // errno is read at once, before a further system call can replace it. Other errors, such as a
    // denied search, do not prove the name absent and so never lead to Kind::Missing.
    const bool missing = errno == ENOENT;
    if (!state)
        state = folderState(folderName);
    if (!state)
        return {};
    FolderNames& names = m_folderNames[folder];
    const auto stillThere = [&](const QString& entry) {
        return ::lstat(entryName(m_nameBuffer, folderName, entry), &st) == 0;
    };
    // A name known from before is checked: a change within the clock tick of the last look
    // leaves the folder's time as it was.
    const QString folded = foldedName(name);
    const QString known = names.byFolded.value(folded);
    if (names.state != *state || (!known.isEmpty() && !stillThere(known))) {
        // An ASCII name in capitals comes first in name order of all its spellings, so one
        // there is what a listing would pick: "install.inf" costs no listing of a folder of
        // thousands when "INSTALL.INF" is there.
        const QString capitals = asciiCapitals(name);
        if (!capitals.isEmpty() && stillThere(capitals))
            return found(capitals);
        // The state was taken before the listing, not after it: if the folder's time moves while
        // it is being read, the next lookup sees a difference and lists again.
        names = {*state, listedByFolded(folderName)};
    }
    QString listed = names.byFolded.value(folded);
    // Nothing of that spelling and none of another case: the path names nothing, as its own
    // look found.
    if (listed.isEmpty() && missing && seen)
        seen->kind = EntrySeen::Kind::Missing;
    return listed;
}

void DriveMap::noteCreated(const QString& hostPath) const {
    const qsizetype slash = hostPath.lastIndexOf(u'/');
    if (slash < 0)
        return;
    // A file directly below "/" has its slash at 0, where cutting would leave an empty folder
    // name.
    const QStringView folder = slash == 0 ? QStringView(u"/") : QStringView(hostPath).first(slash);
    noteCreatedIn(folder, {QStringView(hostPath).sliced(slash + 1)});
}

void DriveMap::noteCreatedIn(QStringView folder, const QList<QStringView>& created) const {
    // The folder's change is the program's own: what is known of it stays.
    std::optional<FolderState> state;
    bool looked = false;
    // One host folder may be remembered under several keys, such as "C:\DOS", "C:\dos" or a path
    // through Z:, so the whole map is walked. The host is asked once for them all, and if the
    // folder is gone the entries are erased.
    for (auto known = m_knownFolders.begin(); known != m_knownFolders.end();) {
        if (known->second.host != folder) {
            ++known;
            continue;
        }
        if (!looked)
            state = folderState(known->second.hostName);
        looked = true;
        if (state)
            (known++)->second.state = *state;
        else
            known = m_knownFolders.erase(known);
    }
    const auto names = m_folderNames.find(folder.toString());
    if (names == m_folderNames.end())
        return;
    if (!looked)
        state = folderState(QFile::encodeName(names.key()));
    if (!state) {
        m_folderNames.erase(names);
        return;
    }
    // With the new state the remembered listing counts as current again, so created must name each
    // entry just added; one left out could not be found in another case until the folder changes
    // again.
    names->state = *state;
    for (const QStringView name : created) {
        const QString folded = foldedName(name);
        if (!names->byFolded.contains(folded))
            names->byFolded.insert(folded, name.toString());
    }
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
    // Climbs until a folder exists, and the length keeps it from leaving the drive. With the root
    // "/r/c" and just A present, "C:\A\B\X" gives "/r/c/A". The root is returned without a check
    // that it exists.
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
    // With C: at "/r/c" and D: at "/r/c/games", the file "/r/c/games/a.txt" fits C:, D: and Z:
    // with root lengths 4, 10 and 1, and so becomes "D:\a.txt".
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
        // A file that does not exist has no canonical path and is matched by its written path
        // alone. A root that does not exist gives an empty one, which relativeInside() turns down.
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
    // A removable drive whose folder is empty counts as having no medium in it; a single hidden
    // file is enough to make it ready. For the other kinds the folder itself suffices.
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
    // Asked before anything is made: a folder created in an empty removable drive would itself
    // make the drive look ready from then on.
    if (!isReady(target->letter))
        return DosError::NotReady;
    return makeHostFolders(toHostPath(dosPath), target->hostRoot);
}

QString DriveMap::hostWindowsDirectory() const {
    const QString folder = toHostPath(windowsDirectory());
    // The folder is made on demand at each call, and the path is returned whether or not that
    // succeeded.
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
    // Stores the capital from the drive table, whatever case was given. An unknown letter leaves
    // the current drive as it was.
    m_currentDrive = target->letter;
    return true;
}

QString DriveMap::currentDirectory(QChar letter) const {
    const auto upper = driveLetter(letter);
    // The directory carries no drive letter and starts with a backslash; a drive never entered is
    // at its root.
    return upper ? m_currentDirs.value(*upper, QStringLiteral("\\")) : QStringLiteral("\\");
}

void DriveMap::setCurrentDirectory(QChar letter, const QString& dir) {
    // Each file of a folder enters it again: a plain folder is kept as it is given.
    if (const auto upper = driveLetter(letter); upper && isPlainBelowRoot(dir)) {
        m_currentDirs.insert(*upper, dir);
        return;
    }
    // A letter inside dir wins over the one passed: 'C' with "D:\X" sets the directory of D:. A
    // relative dir starts from the drive's present one, so ".." in "\A\B" leaves "\A", and at the
    // root the join of no components leaves "\".
    const DosPath path = split(dir, driveLetter(letter).value_or(QChar(u'?')));
    if (!driveLetter(path.letter))
        return;
    m_currentDirs.insert(path.letter, u'\\' + path.components.join(u'\\'));
}

} // namespace platform

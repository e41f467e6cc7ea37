// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/integration/RegistrationEditor.h"

#include "platform/AtomicSave.h"
#include "platform/DriveMap.h"
#include "platform/FileService.h"
#include "platform/MimeAppsList.h"
#include "platform/MimeDatabase.h"
#include "platform/PathSafety.h"
#include "platform/ProgramStarter.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace installer {
namespace {

const QString ClassesRoot = QStringLiteral("HKEY_CLASSES_ROOT");

// A REGEDIT4 string: "text" with \" and \\ inside.
QString unquoted(QString value) {
    // Text that is not enclosed in quotes, such as dword:1 or a single quote mark, comes back
    // trimmed but otherwise unchanged.
    value = value.trimmed();
    if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) || !value.endsWith(QLatin1Char('"')))
        return value;
    QString out;
    for (qsizetype i = 1; i + 1 < value.size(); ++i) {
        // A backslash is dropped and the character after it taken as it is, so "C:\\X" gives C:\X.
        // The bound i + 2 keeps the closing quote from being taken as escaped: in "abc\" the last
        // backslash has only that quote after it and is kept.
        if (value[i] == QLatin1Char('\\') && i + 2 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

// Looks a key up without regard to case, because a file may spell a class one way in its
// extension's value and another way in the class's own key. The first match wins; a missing key
// and a key with an empty value both give an empty string.
QString valueOf(const RegistryEntries& entries, const QString& key) {
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

// REG.DAT keeps one key per line, so a line break inside a key or value would split its entry in
// two. A carriage return in the middle of a line survives both the split at line feeds and the
// trimming.
QString oneLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

std::optional<RegistryEntries> parseRegistrationFile(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    // Trimming also takes off the carriage return that a CR LF line end leaves behind, without
    // which the header comparisons below would fail.
    for (QString& line : lines)
        line = line.trimmed();
    if (lines.isEmpty())
        return std::nullopt;
    const QString header = lines.first().toUpper();
    RegistryEntries entries;
    if (header == QLatin1String("REGEDIT")) {
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString& line = lines[i];
            if (!line.startsWith(ClassesRoot, Qt::CaseInsensitive))
                continue;
            // The first equals sign divides the line, so later ones stay in the value:
            // "HKEY_CLASSES_ROOT\.klv = KalvoraLog" gives the key up to .klv and the value
            // KalvoraLog. A line without one still makes its key, with an empty value.
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            const QString key = oneLine((eq < 0 ? line : line.left(eq)).trimmed());
            entries[key] = eq < 0 ? QString() : oneLine(line.mid(eq + 1).trimmed());
        }
        return entries;
    }
    // REGEDIT4 must match in full, while the longer header is matched by its beginning, so
    // whatever version text follows it is accepted.
    if (header != QLatin1String("REGEDIT4") && !header.startsWith(QLatin1String("WINDOWS REGISTRY EDITOR")))
        return std::nullopt;
    // The key that the following "@=" lines belong to. It is empty before the first bracketed line
    // and after a rejected one, and values met then are dropped.
    QString section;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = oneLine(line.mid(1, line.size() - 2).trimmed());
            // REG.DAT holds "key = value" lines: a key with " = " in it, or ending in " =",
            // could not be read back as itself, so it is left out like any other root's key.
            if (section.contains(QStringLiteral(" = ")) || section.endsWith(QStringLiteral(" =")))
                section.clear();
            // The key is entered even if no default value follows. One already entered is left
            // alone, so a section that appears twice does not lose the value read the first time.
            if (section.startsWith(ClassesRoot, Qt::CaseInsensitive) && !entries.contains(section))
                entries[section] = QString();
        } else if (line.startsWith(QLatin1String("@=")) &&
                   section.startsWith(ClassesRoot, Qt::CaseInsensitive)) {
            // Only the default value: the old database held no named values.
            entries[section] = oneLine(unquoted(line.mid(2)));
        }
    }
    return entries;
}

// Works on the entries of one registration file, not on the whole database: an extension whose
// class gets its open command from an earlier merge yields no association.
QList<FileAssociation> associationsOf(const RegistryEntries& entries) {
    QList<FileAssociation> associations;
    const QString prefix = ClassesRoot + QStringLiteral("\\.");
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // With ".klv" as the key below the root this gives "klv". The prefix is checked only in
        // the next condition, so the text means nothing until that has passed. A subkey such as
        // ".klv\ShellNew" is refused for its backslash, and an extension without a class for its
        // empty value.
        const QString extension = it.key().mid(prefix.size());
        if (!it.key().startsWith(prefix, Qt::CaseInsensitive) || extension.isEmpty() ||
            extension.contains(QLatin1Char('\\')) || it.value().isEmpty())
            continue;
        const QString className = it.value();
        // For the class KalvoraLog this reads HKEY_CLASSES_ROOT\KalvoraLog\shell\open\command; the
        // description below is the default value of HKEY_CLASSES_ROOT\KalvoraLog and may be empty.
        const QString command = valueOf(entries, ClassesRoot + QLatin1Char('\\') + className +
                                                     QStringLiteral("\\shell\\open\\command"));
        if (!platform::namesProgram(command))
            continue;
        associations.append({extension.toLower(), className,
                             valueOf(entries, ClassesRoot + QLatin1Char('\\') + className), command,
                             QStringLiteral("application/x-ostrel-") + platform::desktopFileName(className)});
    }
    return associations;
}

// The drives, starter and recorder are held by reference and must outlive the editor; the folders
// are its own copy.
RegistrationEditor::RegistrationEditor(const platform::DriveMap& drives, platform::DesktopFolders folders,
                                       platform::ProgramStarter& starter, InstallRecorder& recorder)
    : m_drives(drives), m_folders(std::move(folders)), m_starter(starter), m_recorder(recorder) {}

bool RegistrationEditor::merge(const QString& dosPath) {
    QFile file(m_drives.toHostPath(dosPath));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<RegistryEntries> entries = parseRegistrationFile(QString::fromUtf8(file.readAll()));
    // The database comes first: if it cannot be saved, no association is attempted. A file with a
    // valid header but no usable keys passes as a successful merge.
    if (!entries || !mergeDatabase(*entries))
        return false;
    bool ok = true;
    // associate() stands left of the &&, so one failed association does not keep the others from
    // being made, though the result is still false.
    for (const FileAssociation& association : associationsOf(*entries))
        ok = associate(association) && ok;
    return ok;
}

namespace {

KeyChange changeOf(const QString& file, const QString& key, const QString& value, bool fileThere,
                   const std::optional<QString>& previous) {
    KeyChange change{file, key, value, IniChange::Before::NoKey, {}};
    // A missing file outranks the other cases. Since previous is stored as empty text when there
    // was none, only this field tells a key that was absent from one whose value was empty.
    change.before = !fileThere ? IniChange::Before::NoFile
                    : previous ? IniChange::Before::Value
                               : IniChange::Before::NoKey;
    change.previous = previous.value_or(QString());
    return change;
}

} // namespace

bool RegistrationEditor::mergeDatabase(const RegistryEntries& entries) {
    const QString path = m_drives.hostWindowsDirectory() + QStringLiteral("/REG.DAT");
    const QString dosPath = m_drives.windowsDirectory() + QStringLiteral("\\REG.DAT");
    const bool existed = QFileInfo::exists(path);
    platform::RegistrationDatabase database = platform::RegistrationDatabase::read(path);
    QList<KeyChange> changes;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const std::optional<QString> previous = database.value(it.key());
        // An absent key differs from any value, even an empty one, so a new key without a value is
        // recorded too.
        if (previous != it.value())
            changes << changeOf(dosPath, it.key(), it.value(), existed, previous);
        database.set(it.key(), it.value());
    }
    // Merging the same file again changes nothing, so REG.DAT is neither rewritten nor recorded a
    // second time.
    if (changes.isEmpty())
        return true;
    // Told before the file is replaced: a kill in between leaves a record that covers the keys.
    for (const KeyChange& change : changes)
        m_recorder.registryKeyChanged(change);
    // saveAtomically returns the reason for a failure, so an empty result means success.
    return !platform::saveAtomically(path, database.text());
}

void RegistrationEditor::makeFolders(const QString& hostFolder) {
    for (const QString& folder : platform::makeHostFoldersTelling(hostFolder))
        m_recorder.directoryCreated(m_drives.toDosPath(folder));
}

bool RegistrationEditor::writeAssociationFile(const QString& hostPath, const QByteArray& bytes) {
    makeFolders(QFileInfo(hostPath).path());
    // This has to be asked before the save, after which a file is there in either case. The
    // recorder is told only once the save has succeeded.
    const bool existed = QFileInfo::exists(hostPath);
    if (platform::saveAtomically(hostPath, bytes, platform::LinkAtName::Replace))
        return false;
    m_recorder.associationFileWritten(hostPath, existed);
    return true;
}

bool RegistrationEditor::associate(const FileAssociation& a) {
    // The same desktopFileName() of the class ends the MIME type, so the class KalvoraLog gives
    // ostrel-kalvoralog.xml and ostrel-kalvoralog.desktop beside application/x-ostrel-kalvoralog.
    const QString id = QStringLiteral("ostrel-") + platform::desktopFileName(a.className);
    const QString packages = m_folders.mimePackages();
    const QString applications = m_folders.applications();
    // Our own files in the user's folders: no link another user planted on the way is passed,
    // and a link at their names is replaced, never written through.
    for (const QString& folder : {packages, applications}) {
        // Both folders are checked before either file is written, so a refusal here leaves no
        // half-made association.
        if (!platform::untrustedLinkBelow(m_folders.dataHome, folder, true).isEmpty())
            return false;
    }
    const QString comment = platform::xmlText(a.description.isEmpty() ? a.className : a.description);
    const QByteArray package =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" +
        a.mimeType.toUtf8() + "\">\n    <comment>" + comment.toUtf8() + "</comment>\n    <glob pattern=\"*." +
        platform::xmlText(a.extension).toUtf8() + "\"/>\n  </mime-type>\n</mime-info>\n";
    // The same name goes into two formats with different escaping: xmlText() for the package and
    // desktopString() for the desktop entry. The class name steps in for an empty description.
    const QString name = a.description.isEmpty() ? a.className : a.description;
    const QByteArray entry =
        "[Desktop Entry]\nType=Application\nName=" + platform::desktopString(name).toUtf8() +
        "\nExec=" + platform::hostExecLine(m_drives, a.command, true).toUtf8() +
        "\nMimeType=" + a.mimeType.toUtf8() + ";\nNoDisplay=true\nTerminal=false\n";
    // The package is written first, and its failure skips the desktop entry. The default handler
    // is set last because it names the desktop file, which must exist by then.
    if (!writeAssociationFile(packages + QLatin1Char('/') + id + QStringLiteral(".xml"), package) ||
        !writeAssociationFile(applications + QLatin1Char('/') + id + QStringLiteral(".desktop"), entry))
        return false;
    // The MIME database is rebuilt where the host has the tool; the default handler works without.
    platform::rebuildMimeDatabase(m_starter, QFileInfo(packages).path());
    return setDefaultHandler(a.mimeType, id + QStringLiteral(".desktop"));
}

bool RegistrationEditor::setDefaultHandler(const QString& mimeType, const QString& desktopFile) {
    const QString path = m_folders.mimeAppsList();
    const QString value = desktopFile + QLatin1Char(';');
    const std::optional<QString> previous = platform::defaultApplication(path, mimeType);
    // The handler is already ours, so nothing is recorded; otherwise the record would give our own
    // entry as the value to go back to.
    if (previous == value)
        return true;
    makeFolders(m_folders.configHome);
    KeyChange change = changeOf(path, mimeType, value, QFileInfo::exists(path), previous);
    // The section that was there stays when the key goes again; one the change makes goes too.
    if (change.before == IniChange::Before::NoKey && platform::hasDefaultsSection(path))
        change.before = IniChange::Before::SectionOnly;
    // Told before the write, in the same order as the REG.DAT keys, so an interrupted write is
    // still covered by the record.
    m_recorder.defaultApplicationChanged(change);
    return !platform::setDefaultApplication(path, mimeType, value);
}

} // namespace installer

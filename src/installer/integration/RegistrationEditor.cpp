#include "installer/integration/RegistrationEditor.h"

#include "platform/AtomicSave.h"
#include "platform/DriveMap.h"
#include "platform/FileService.h"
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
    value = value.trimmed();
    if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) || !value.endsWith(QLatin1Char('"')))
        return value;
    QString out;
    for (qsizetype i = 1; i + 1 < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 2 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

// Lines of REG.DAT ("key = value") as entries.
RegistryEntries readDatabase(const QString& hostPath) {
    RegistryEntries entries;
    QFile file(hostPath);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype eq = line.indexOf(QStringLiteral(" = "));
        if (eq > 0)
            entries[line.left(eq)] = line.mid(eq + 3);
        else if (!line.isEmpty())
            entries[line] = QString();
    }
    return entries;
}

QString valueOf(const RegistryEntries& entries, const QString& key) {
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

QString oneLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

std::optional<RegistryEntries> parseRegistrationFile(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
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
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            const QString key = oneLine((eq < 0 ? line : line.left(eq)).trimmed());
            entries[key] = eq < 0 ? QString() : oneLine(line.mid(eq + 1).trimmed());
        }
        return entries;
    }
    if (header != QLatin1String("REGEDIT4") && !header.startsWith(QLatin1String("WINDOWS REGISTRY EDITOR")))
        return std::nullopt;
    QString section;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = oneLine(line.mid(1, line.size() - 2).trimmed());
            // REG.DAT holds "key = value" lines: a key with " = " in it, or ending in " =",
            // could not be read back as itself, so it is left out like any other root's key.
            if (section.contains(QStringLiteral(" = ")) || section.endsWith(QStringLiteral(" =")))
                section.clear();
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

QList<FileAssociation> associationsOf(const RegistryEntries& entries) {
    QList<FileAssociation> associations;
    const QString prefix = ClassesRoot + QStringLiteral("\\.");
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QString extension = it.key().mid(prefix.size());
        if (!it.key().startsWith(prefix, Qt::CaseInsensitive) || extension.isEmpty() ||
            extension.contains(QLatin1Char('\\')) || it.value().isEmpty())
            continue;
        const QString className = it.value();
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

RegistrationEditor::RegistrationEditor(const platform::DriveMap& drives, platform::DesktopFolders folders,
                                       platform::ProgramStarter& starter)
    : m_drives(drives), m_folders(std::move(folders)), m_starter(starter) {}

bool RegistrationEditor::merge(const QString& dosPath) {
    QFile file(m_drives.toHostPath(dosPath));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<RegistryEntries> entries = parseRegistrationFile(QString::fromUtf8(file.readAll()));
    if (!entries || !mergeDatabase(*entries))
        return false;
    bool ok = true;
    for (const FileAssociation& association : associationsOf(*entries))
        ok = associate(association) && ok;
    return ok;
}

bool RegistrationEditor::mergeDatabase(const RegistryEntries& entries) {
    const QString path = m_drives.hostWindowsDirectory() + QStringLiteral("/REG.DAT");
    RegistryEntries database = readDatabase(path);
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // Keys match without regard to case, as in the registry: the new spelling replaces the old.
        database.removeIf(
            [&](const auto& old) { return old.key().compare(it.key(), Qt::CaseInsensitive) == 0; });
        database[it.key()] = it.value();
    }
    QByteArray bytes;
    for (auto it = database.begin(); it != database.end(); ++it)
        bytes += (it.value().isEmpty() ? it.key() : it.key() + QStringLiteral(" = ") + it.value()).toUtf8() +
                 "\r\n";
    return !platform::saveAtomically(path, bytes);
}

bool RegistrationEditor::associate(const FileAssociation& a) {
    const QString id = QStringLiteral("ostrel-") + platform::desktopFileName(a.className);
    const QString packages = m_folders.dataHome + QStringLiteral("/mime/packages");
    const QString applications = m_folders.applications();
    // Our own files in the user's folders: no link another user planted on the way is passed,
    // and a link at their names is replaced, never written through.
    for (const QString& folder : {packages, applications}) {
        if (!platform::untrustedLinkBelow(m_folders.dataHome, folder, true).isEmpty())
            return false;
    }
    platform::makeHostFolders(packages);
    platform::makeHostFolders(applications);
    const QString comment = platform::xmlText(a.description.isEmpty() ? a.className : a.description);
    const QByteArray package =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" +
        a.mimeType.toUtf8() + "\">\n    <comment>" + comment.toUtf8() + "</comment>\n    <glob pattern=\"*." +
        platform::xmlText(a.extension).toUtf8() + "\"/>\n  </mime-type>\n</mime-info>\n";
    const QString name = a.description.isEmpty() ? a.className : a.description;
    const QByteArray entry =
        "[Desktop Entry]\nType=Application\nName=" + platform::desktopString(name).toUtf8() +
        "\nExec=" + platform::hostExecLine(m_drives, a.command, true).toUtf8() +
        "\nMimeType=" + a.mimeType.toUtf8() + ";\nNoDisplay=true\nTerminal=false\n";
    if (platform::saveAtomically(packages + QLatin1Char('/') + id + QStringLiteral(".xml"), package,
                                 platform::LinkAtName::Replace) ||
        platform::saveAtomically(applications + QLatin1Char('/') + id + QStringLiteral(".desktop"), entry,
                                 platform::LinkAtName::Replace))
        return false;
    // The MIME database is rebuilt where the host has the tool; the default handler works without.
    m_starter.start(
        QStringLiteral("update-mime-database \"%1\"").arg(m_folders.dataHome + QStringLiteral("/mime")));
    return setDefaultHandler(a.mimeType, id + QStringLiteral(".desktop"));
}

bool RegistrationEditor::setDefaultHandler(const QString& mimeType, const QString& desktopFile) {
    // mimeapps.list is a key file of its own (LF lines, case-sensitive keys): every other line
    // is kept, the one key replaced or added to [Default Applications].
    const QString path = m_folders.configHome + QStringLiteral("/mimeapps.list");
    QFile file(path);
    QStringList lines;
    if (file.open(QIODevice::ReadOnly))
        lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString section = QStringLiteral("[Default Applications]");
    const QString line = mimeType + QLatin1Char('=') + desktopFile + QLatin1Char(';');
    qsizetype start = lines.indexOf(section);
    if (start < 0) {
        lines << section << line;
    } else {
        qsizetype i = start + 1;
        bool replaced = false;
        for (; i < lines.size() && !lines[i].startsWith(QLatin1Char('[')); ++i) {
            if (lines[i].section(QLatin1Char('='), 0, 0).trimmed() == mimeType) {
                lines[i] = line;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            lines.insert(i, line);
    }
    platform::makeHostFolders(m_folders.configHome);
    return !platform::saveAtomically(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

} // namespace installer

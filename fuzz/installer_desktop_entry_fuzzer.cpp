// SPDX-License-Identifier: GPL-3.0-or-later
// The shell server's desktop-entry writer on an arbitrary command text, as a script's program
// group and items reach it. Properties: every file it writes passes the freedesktop rules
// (desktop entries as key files, menu merge files as XML), and each item's Exec line starts
// the program and arguments its command line names (through xdg-open for a document, env for a
// program path holding "%"), one program, never a shell; file names
// hold only letters, digits, "-", "_" and their extension.
#include "desktop_entry_check.h"

#include "platform/DesktopMenuServer.h"
#include "platform/DriveMap.h"
#include "platform/ProgramStarter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// A folder of this process's own: fuzzing jobs running side by side never share files.
const QTemporaryDir& folder() {
    static const QTemporaryDir dir(QDir::tempPath() +
                                   QStringLiteral("/installer_desktop_entry_fuzzer-XXXXXX"));
    return dir;
}

// A word as an entry can hold it: control characters other than line breaks and tabs go.
QString withoutControls(const QString& word) {
    QString out;
    for (const QChar c : word)
        if (c.unicode() >= 0x20 ? c.unicode() != 0x7f : QStringLiteral("\t\n\r").contains(c))
            out += c;
    return out;
}

// The argument lists the items may start: each AddItem's command line, split, DOS paths as host
// paths.
QList<QStringList> expectedCommands(const platform::DriveMap& drives, const QString& text) {
    QList<QStringList> commands;
    for (const platform::ShellCommand& command : platform::parseShellCommands(text)) {
        QStringList words;
        for (const QString& word : platform::splitCommandLine(command.arguments.value(0)))
            words << withoutControls(platform::hostPathOrText(drives, word));
        commands << words;
    }
    return commands;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString root = folder().path();
    QDir(root).removeRecursively();
    const platform::DriveMap drives(root);
    platform::DesktopMenuServer server(drives,
                                       {root + QStringLiteral("/data"), root + QStringLiteral("/config")});
    server.execute(text);

    const QList<QStringList> expected = expectedCommands(drives, text);
    for (const QString& path : server.writtenFiles()) {
        QFile file(path);
        INSTALLER_CHECK(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QString name = QFileInfo(path).completeBaseName();
        INSTALLER_CHECK(name.startsWith(QLatin1String("ostrel-")));
        for (const QChar c : name)
            INSTALLER_CHECK((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_');
        INSTALLER_CHECK(QFileInfo(path).absolutePath().startsWith(root + QLatin1Char('/')));
        if (path.endsWith(QLatin1String(".menu"))) {
            fuzzcheck::checkXml(bytes);
            continue;
        }
        const QMap<QString, QString> entry = fuzzcheck::checkedDesktopEntry(bytes);
        if (!path.endsWith(QLatin1String(".desktop")))
            continue;
        QStringList arguments =
            fuzzcheck::execArguments(fuzzcheck::unescapedString(entry.value(QStringLiteral("Exec"))));
        // A document opens through xdg-open, and a program whose path holds a "%" starts
        // through env (the launcher would take the "%" for a field code).
        const QStringList starters{QStringLiteral("xdg-open"), QStringLiteral("env")};
        if (!expected.contains(arguments) && starters.contains(arguments.value(0)))
            arguments.removeFirst();
        INSTALLER_CHECK(expected.contains(arguments));
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in registration editor on an arbitrary registration file: parsed, then merged into
// an empty drive root. Properties: only HKEY_CLASSES_ROOT keys come out, no key or value holds
// a line break, every association names an extension without a backslash and a MIME type of
// safe characters; REG.DAT stays one "key = value" line per key and merging the same file again
// changes nothing; every association's desktop entry passes the freedesktop rules and its MIME
// package is well-formed XML.
#include "desktop_entry_check.h"

#include "installer/integration/RegistrationEditor.h"
#include "platform/DriveMap.h"
#include "platform/ProgramStarter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

class NoPrograms : public platform::ProgramStarter {
public:
    platform::StartResult start(const QString&) override { return {nullptr, 2}; }
    platform::StartResult startWithArguments(const QString&, const QStringList&) override { return {nullptr, 2}; }
};

const QTemporaryDir& folder() {
    static const QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/installer_regfile_fuzzer-XXXXXX"));
    return dir;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool safeMimeName(const QString& type) {
    const QString prefix = QStringLiteral("application/x-ostrel-");
    if (!type.startsWith(prefix) || type.size() == prefix.size())
        return false;
    for (const QChar c : type.mid(prefix.size()))
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_'))
            return false;
    return true;
}

void checkParse(const QByteArray& bytes) {
    const std::optional<installer::RegistryEntries> entries =
        installer::parseRegistrationFile(QString::fromUtf8(bytes));
    if (!entries)
        return;
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        INSTALLER_CHECK(it.key().startsWith(QLatin1String("HKEY_CLASSES_ROOT"), Qt::CaseInsensitive));
        INSTALLER_CHECK(!it.key().contains(u'\n') && !it.key().contains(u'\r'));
        INSTALLER_CHECK(!it.value().contains(u'\n') && !it.value().contains(u'\r'));
    }
    for (const installer::FileAssociation& a : installer::associationsOf(*entries)) {
        INSTALLER_CHECK(!a.extension.isEmpty() && !a.extension.contains(u'\\'));
        INSTALLER_CHECK(safeMimeName(a.mimeType));
    }
}

void checkDatabase(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    INSTALLER_CHECK(bytes.endsWith("\r\n"));
    for (const QByteArray& line : bytes.chopped(2).split('\n')) {
        const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
        INSTALLER_CHECK(!text.contains('\r'));
        INSTALLER_CHECK(text.toUpper().startsWith("HKEY_CLASSES_ROOT"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkParse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString root = folder().path();
    QDir(root).removeRecursively();
    const platform::DriveMap drives(root);
    QDir().mkpath(drives.hostWindowsDirectory());
    QFile file(drives.toHostPath(QStringLiteral("C:\\SETUP.REG")));
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    NoPrograms starter;
    installer::RegistrationEditor editor(
        drives, {root + QStringLiteral("/data"), root + QStringLiteral("/config")}, starter);
    if (!editor.merge(QStringLiteral("C:\\SETUP.REG")))
        return 0;
    const QString database = drives.hostWindowsDirectory() + QStringLiteral("/REG.DAT");
    const QByteArray merged = readAll(database);
    checkDatabase(merged);
    INSTALLER_CHECK(editor.merge(QStringLiteral("C:\\SETUP.REG")));
    INSTALLER_CHECK(readAll(database) == merged);

    QDirIterator written(root + QStringLiteral("/data"), QDir::Files, QDirIterator::Subdirectories);
    while (written.hasNext()) {
        const QString path = written.next();
        if (path.endsWith(QLatin1String(".desktop")))
            fuzzcheck::checkedDesktopEntry(readAll(path));
        else if (path.endsWith(QLatin1String(".xml")))
            fuzzcheck::checkXml(readAll(path));
    }
    return 0;
}

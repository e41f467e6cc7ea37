// The stand-in registration editor on an arbitrary registration file, merged into an empty
// drive root. Properties: no crash; REG.DAT stays one "key = value" line per key under
// HKEY_CLASSES_ROOT, and merging the same file again changes nothing; every association's
// desktop entry passes the freedesktop rules and its MIME package is well-formed XML.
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

namespace {

class NoPrograms : public platform::ProgramStarter {
public:
    platform::StartResult start(const QString&) override { return {nullptr, 2}; }
};

const QTemporaryDir& folder() {
    static const QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/registration_file_fuzzer-XXXXXX"));
    return dir;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

// SPDX-License-Identifier: GPL-3.0-or-later
// mimeapps.list edits and their undo, as an installation sets a default application and its
// uninstall puts it back. The input is the file; the MIME type is picked from its own key lines
// (or a new one). Properties: the value set reads back; putting back what was there (the old
// value as written, or the key removed, its section too when the edit made it) gives every byte
// of the file back.
#include "installer_fuzz_check.h"

#include "platform/MimeAppsList.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    INSTALLER_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    INSTALLER_CHECK(file.write(bytes) == bytes.size());
}

QList<QString> typesOf(const QByteArray& input) {
    QList<QString> types{QStringLiteral("x-new/type")};
    for (const QByteArray& line : input.split('\n')) {
        if (const qsizetype equals = line.indexOf('='); equals > 0)
            types << QString::fromUtf8(line.left(equals)).trimmed();
        if (types.size() > 32)
            break;
    }
    return types;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mimeapps.list"));
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    write(path, input);

    const QList<QString> types = typesOf(input);
    const QString type = types[(size == 0 ? 0 : data[size / 2]) % types.size()];
    // A MIME type is a name: one that starts a header or holds line ends is none.
    if (type.isEmpty() || type.startsWith(QLatin1Char('[')) || type.contains(QLatin1Char('\r')))
        return 0;
    const std::optional<QString> before = platform::defaultApplication(path, type);
    const bool hadSection = platform::hasDefaultsSection(path);
    const QString value = QStringLiteral("fuzz-%1.desktop;").arg(size);

    INSTALLER_CHECK(!platform::setDefaultApplication(path, type, value));
    INSTALLER_CHECK(platform::defaultApplication(path, type) == value);
    INSTALLER_CHECK(!platform::setDefaultApplication(
        path, type, before, hadSection ? platform::EmptyDefaults::Keep : platform::EmptyDefaults::Remove));
    INSTALLER_CHECK(readAll(path) == input);
    return 0;
}

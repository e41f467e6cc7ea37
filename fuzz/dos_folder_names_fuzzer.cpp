// SPDX-License-Identifier: GPL-3.0-or-later
// Destination paths from arbitrary text, as DOS names their folders. Properties: the names are
// their own DOS names (a second pass changes nothing); the path keeps its root and never climbs
// above it; no folder name after the root is empty, "." or ".." or ends in a blank or a dot.
#include "installer_fuzz_check.h"

#include "installer/core/InstallFlow.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString names = installer::dosFolderNames(path);
    INSTALLER_CHECK(installer::dosFolderNames(names) == names);
    const QString root = path.section(QLatin1Char('\\'), 0, 0);
    INSTALLER_CHECK(names.section(QLatin1Char('\\'), 0, 0) == root);
    QStringList folders = names.split(QLatin1Char('\\')).mid(1);
    // The one empty name allowed: after the closing backslash.
    INSTALLER_CHECK(!folders.isEmpty());
    if (folders.last().isEmpty())
        folders.removeLast();
    for (const QString& folder : folders) {
        INSTALLER_CHECK(!folder.isEmpty() && folder != QLatin1String(".."));
        INSTALLER_CHECK(!folder.endsWith(QLatin1Char(' ')) && !folder.endsWith(QLatin1Char('.')));
    }
    return 0;
}

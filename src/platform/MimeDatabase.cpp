// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MimeDatabase.h"

#include "platform/ProgramStarter.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

constexpr int RebuildWaitMs = 30000;

// The files update-mime-database writes at the top of the folder, whatever the packages hold.
bool isGeneratedFile(const QString& name) {
    static const QStringList generated{
        QStringLiteral("XMLnamespaces"), QStringLiteral("aliases"),  QStringLiteral("generic-icons"),
        QStringLiteral("globs"),         QStringLiteral("globs2"),   QStringLiteral("icons"),
        QStringLiteral("magic"),         QStringLiteral("mime.cache"), QStringLiteral("subclasses"),
        QStringLiteral("treemagic"),     QStringLiteral("types"),    QStringLiteral("version"),
    };
    return generated.contains(name);
}

QFileInfoList everythingIn(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

bool rebuildMimeDatabase(ProgramStarter& starter, const QString& mimeFolder) {
    if (!QFileInfo(mimeFolder).isDir())
        return false;
    // The folder is one argument whatever it holds: no quoting of it is read back.
    const StartResult started = starter.startWithArguments(QStringLiteral("update-mime-database"), {mimeFolder});
    // Waited for: the database is whole when the installation or uninstall says it is done.
    return started.program && started.program->waitForExit(RebuildWaitMs) == 0;
}

void removeEmptyMediaFolders(const QString& mimeFolder) {
    QDir folder(mimeFolder);
    for (const QFileInfo& item : everythingIn(mimeFolder)) {
        if (item.isDir() && !item.isSymLink() && item.fileName() != QLatin1String("packages") &&
            everythingIn(item.filePath()).isEmpty())
            folder.rmdir(item.fileName());
    }
}

bool holdsOnlyGeneratedMimeFiles(const QString& mimeFolder) {
    const QFileInfo folder(mimeFolder);
    if (!folder.isDir() || folder.isSymLink())
        return false;
    for (const QFileInfo& item : everythingIn(mimeFolder)) {
        if (item.isSymLink())
            return false;
        // A media type's folder is emptied by the rebuild once its last type is gone.
        const bool generated = item.isDir() ? everythingIn(item.filePath()).isEmpty()
                                            : item.isFile() && isGeneratedFile(item.fileName());
        if (!generated)
            return false;
    }
    return true;
}

bool removeGeneratedMimeFolder(const QString& mimeFolder) {
    if (!holdsOnlyGeneratedMimeFiles(mimeFolder))
        return false;
    QDir folder(mimeFolder);
    for (const QFileInfo& item : everythingIn(mimeFolder)) {
        if (item.isDir())
            folder.rmdir(item.fileName());
        else
            folder.remove(item.fileName());
    }
    return QDir().rmdir(mimeFolder);
}

} // namespace platform

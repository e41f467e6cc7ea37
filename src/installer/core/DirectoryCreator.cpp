// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/DirectoryCreator.h"

#include "installer/core/FormatText.h"
#include "installer/core/StringTable.h"
#include "platform/DriveMap.h"
#include "platform/FileService.h"
#include "platform/PathSafety.h"
#include "platform/TerminationCleanup.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace installer {

DirectoryCreator::DirectoryCreator(platform::DriveMap& drives, InstallerUi& ui, const ContinueFlag& flag,
                                   DirectoryWrites writes, InstallRecorder& recorder)
    : m_drives(drives), m_ui(ui), m_flag(flag), m_debugMode(writes != DirectoryWrites::Made),
      m_checksDrive(writes != DirectoryWrites::DebugMode), m_recorder(recorder) {}

bool DirectoryCreator::exists(const QString& dosPath) const {
    const QString host = m_drives.toHostPath(dosPath);
    return !host.isEmpty() && QFileInfo(host).isDir();
}

void DirectoryCreator::create(const QString& dosPath) {
    QStringList missing;
    for (QString level = dosPath; level.size() > 3 && !exists(level);
         level = level.left(std::max(qsizetype(3), level.lastIndexOf(QLatin1Char('\\')))))
        missing.prepend(level);
    // The record names each folder before it is made; where the record's own folder is among
    // them, a termination signal waits until the record is there too.
    const platform::termination::SignalsHeld held;
    for (const QString& level : missing)
        m_recorder.directoryCreated(level);
    m_drives.makeFolders(dosPath);
    for (const QString& level : missing)
        m_drives.noteCreated(m_drives.toHostPath(level));
    m_recorder.directoriesMade();
}

bool DirectoryCreator::fileInTheWay(const QString& dir) {
    for (QString level = dir; level.size() > 3;
         level = level.left(std::max(qsizetype(3), level.lastIndexOf(QLatin1Char('\\'))))) {
        const QFileInfo info(m_drives.toHostPath(level));
        if (info.isDir())
            return false;
        if (info.exists() || info.isSymLink()) {
            m_ui.note(QStringLiteral("A file of that name is in the way: %1").arg(level));
            m_ui.showErrorBox(formatMessage(423, {dir}), DialogOwner::MainWindow);
            return true;
        }
    }
    return false;
}

bool DirectoryCreator::behindPlantedLink(const QString& dir) {
    const QString link =
        platform::untrustedLinkBelow(m_drives.driveFolderOf(dir), m_drives.toHostPath(dir), true);
    if (link.isEmpty())
        return false;
    m_ui.note(QStringLiteral("Not written through the symbolic link %1: another user made it").arg(link));
    m_ui.showErrorBox(formatMessage(423, {dir}), DialogOwner::MainWindow);
    return true;
}

bool DirectoryCreator::enter(const QString& dir) {
    // Like a DOS chdir: the directory of that drive changes, the current drive does not.
    m_drives.setCurrentDirectory(dir[0].toUpper(), dir.mid(2));
    return m_flag.isSet();
}

bool DirectoryCreator::EnsureDirectory(const QString& path, AskFirst ask) {
    // Host names need no OEM conversion: they are kept in Unicode.
    QString dir = path;
    if (dir.endsWith(QLatin1Char('\\')))
        dir.chop(1);
    // Each file of a folder asks again: a folder checked and unchanged since is as it was.
    if (!m_debugMode && dir.size() >= 3 && m_drives.isChecked(dir))
        return enter(dir);
    // A drive with no disk in it, or whose folder is gone, is as one that cannot be written.
    if (m_checksDrive && !m_drives.isReadyFor(dir)) {
        m_ui.showErrorBox(formatMessage(423, {dir}), DialogOwner::MainWindow);
        return false;
    }
    if (dir.size() < 3)
        return m_flag.isSet();
    if (m_checksDrive && behindPlantedLink(dir))
        return false;
    if (!exists(dir)) {
        // Asking to create what cannot be made would mislead: the failure comes at once.
        if (m_checksDrive && fileInTheWay(dir))
            return false;
        if (ask == AskFirst::Yes &&
            m_ui.showMessageDialog(formatMessage(632, {dir}), tableText(602), MessageStyle::YesNo, 1200,
                                   DialogOwner::MainWindow) != ResultYes)
            return false;
        if (!m_debugMode)
            create(dir);
        else
            m_recorder.directoryCreated(dir); // what a dry run lists: made, had it been for real
    }
    if (exists(dir)) {
        if (!m_debugMode)
            m_drives.markChecked(dir);
        return enter(dir);
    }
    if (m_debugMode)
        return m_flag.isSet();
    m_ui.showErrorBox(formatMessage(423, {dir}), DialogOwner::MainWindow);
    return false;
}

} // namespace installer

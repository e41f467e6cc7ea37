// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/record/UninstallReach.h"

#include "platform/DriveMap.h"
#include "platform/PathSafety.h"

#include <QDir>
#include <QFileInfo>

namespace installer {

namespace {

// The drives' folders, but that of a drive mapping the whole host: inside it is everywhere.
QStringList driveFolders(const platform::DriveMap& drives) {
    // Built once per reach object; a drive left out here adds no folder of its own to what files
    // may touch.
    QStringList folders;
    for (const platform::Drive& drive : drives.drives()) {
        const QString canonical = QFileInfo(drive.hostRoot).canonicalFilePath();
        // Both forms of the root are tested. The canonical path catches a link that ends at "/",
        // the cleaned path catches text such as "/x/..". For a folder that does not exist the
        // canonical path is empty, so the cleaned text alone decides.
        if (canonical != QLatin1String("/") && QDir::cleanPath(drive.hostRoot) != QLatin1String("/"))
            folders << drive.hostRoot;
    }
    return folders;
}

// The folders the menu server and the stand-in registration editor write their files into.
QStringList desktopFileFolders(const platform::DesktopFolders& menus) {
    QStringList folders = menus.menuFolders();
    folders << menus.mimePackages();
    return folders;
}

// A folder the menu server or the stand-in editor may have made on its way to one of those.
bool leadsToMenuFolder(const QString& host, const platform::DesktopFolders& menus) {
    const QString folder = QDir::cleanPath(host);
    QStringList targets = desktopFileFolders(menus);
    targets << menus.configHome;
    for (const QString& menuFolder : std::as_const(targets)) {
        const QString clean = QDir::cleanPath(menuFolder);
        // The added slash makes this match whole folder names: "/a/me" does not lead to
        // "/a/menus", while "/a" does.
        if (clean == folder || clean.startsWith(folder + QLatin1Char('/')))
            return true;
    }
    return false;
}

// Compares cleaned text without resolving links. An empty first path matches nothing, not even
// another empty one.
bool samePath(const QString& a, const QString& b) {
    return !a.isEmpty() && QDir::cleanPath(a) == QDir::cleanPath(b);
}

} // namespace

// The drives and menus are held by reference and must outlive this object. The record's own folder
// is always added, so with a single drive mapping "/" it is the only folder in the list.
UninstallReach::UninstallReach(const platform::DriveMap& drives, const platform::DesktopFolders& menus,
                               const QString& recordHostPath)
    : m_drives(drives), m_menus(menus),
      m_fileFolders(driveFolders(drives) << QFileInfo(recordHostPath).absolutePath()) {}

std::optional<QString> UninstallReach::refusal(const RecordEntry& entry, const QString& host) const {
    bool reach = false;
    QString where;
    switch (entry.kind) {
    case RecordEntry::Kind::Menu:
        reach = platform::isConfinedTo(host, m_menus.menuFolders());
        where = QStringLiteral("it is in none of the menu folders");
        break;
    case RecordEntry::Kind::Directory:
        // A true result here survives the shared case below, which only widens it; a directory
        // that passes neither test gets the reason worded for files.
        reach = leadsToMenuFolder(host, m_menus);
        [[fallthrough]];
    case RecordEntry::Kind::File:
    case RecordEntry::Kind::Temporary:
    case RecordEntry::Kind::Ini:
        // The climb test needs the path as recorded, the confinement test the host path, and both
        // must pass.
        reach = reach || (!host.isEmpty() && !m_drives.climbsAboveRoot(entry.path) &&
                          platform::isConfinedTo(host, m_fileFolders));
        where = QStringLiteral("it is below neither a drive's folder nor the record's own");
        break;
    case RecordEntry::Kind::Association:
        reach = platform::isConfinedTo(host, {m_menus.mimePackages(), m_menus.applications()});
        where = QStringLiteral("it is in neither the MIME packages folder nor the applications folder");
        break;
    case RecordEntry::Kind::RegistryKey:
        reach =
            samePath(host, m_drives.toHostPath(m_drives.windowsDirectory() + QStringLiteral("\\REG.DAT")));
        where = QStringLiteral("it is not the registration database");
        break;
    case RecordEntry::Kind::DefaultApplication:
        reach = samePath(host, m_menus.mimeAppsList());
        where = QStringLiteral("it is not the desktop's mimeapps.list");
        break;
    case RecordEntry::Kind::Registration:
        // Nothing on the host is touched for such an entry, since the uninstaller only reports it,
        // so there is no place to judge.
        return std::nullopt;
    }
    return reach ? std::nullopt : std::optional<QString>(where);
}

} // namespace installer

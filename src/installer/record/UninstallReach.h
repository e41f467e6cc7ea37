// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the installation that wrote a record could have written, so that an uninstall acts on
// nothing else: a file or INI file below a drive's folder or the record's own folder (a drive
// that maps the host's whole "/" confines nothing, so its paths count only inside the record's
// folder), a menu file in the desktop's menu folders, a stand-in editor's file in the MIME
// packages or applications folder, a REG.DAT key of C:\WINDOWS\REG.DAT, a default of the
// desktop's mimeapps.list, a directory where a file could be or on the way to one of those
// folders. Folders are judged as they really are, through every link.

#include "installer/record/InstallRecord.h"
#include "platform/DesktopMenuServer.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class DriveMap;
}

namespace installer {

class UninstallReach {
public:
    // recordHostPath: the record, whose folder is within reach as the drives' folders are.
    UninstallReach(const platform::DriveMap& drives, const platform::DesktopFolders& menus,
                   const QString& recordHostPath);

    // Why the entry, at host, is out of reach ("it is in none of the menu folders"); none when
    // an installation could have written it.
    std::optional<QString> refusal(const RecordEntry& entry, const QString& host) const;

private:
    const platform::DriveMap& m_drives;
    const platform::DesktopFolders& m_menus;
    QStringList m_fileFolders; // where files, INI files and directories may be
};

} // namespace installer

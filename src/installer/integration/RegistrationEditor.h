// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stand-in for the registration editor on a host that has none. It merges a registration
// file of the old form ("REGEDIT", then "HKEY_CLASSES_ROOT\key = value" lines) or of the later
// "REGEDIT4" form ("[HKEY_CLASSES_ROOT\key]" then @="value") into the text registration
// database C:\WINDOWS\REG.DAT (one "key = value" line per key, sorted, earlier keys kept,
// written atomically), and turns every extension whose class has a shell\open\command into a
// freedesktop association: a shared-mime-info package with the extension's glob, a .desktop
// entry for the command with that MIME type, and the default handler in mimeapps.list. Each key,
// file and folder it writes is told to the recorder as it is written, so an uninstall can take
// the merge back.

#include "installer/core/InstallRecorder.h"
#include "platform/DesktopMenuServer.h"
#include "platform/RegistrationDatabase.h"

#include <QMap>
#include <QString>

#include <optional>

namespace platform {
class DriveMap;
class ProgramStarter;
} // namespace platform

namespace installer {

// Key (as written, "HKEY_CLASSES_ROOT\.klv") to its value; a key written twice keeps the last.
using platform::RegistryEntries;

// The entries of a registration file's text; nothing when it is no registration file.
std::optional<RegistryEntries> parseRegistrationFile(const QString& text);

// An association the entries ask for.
struct FileAssociation {
    QString extension; // "klv", without the dot
    QString className; // "KalvoraLog"
    QString description;
    QString command;  // the open command as written ("C:\KALVORA\KALVORA3.EXE %1")
    QString mimeType; // "application/x-ostrel-kalvoralog"
};
QList<FileAssociation> associationsOf(const RegistryEntries& entries);

class RegistrationEditor {
public:
    RegistrationEditor(const platform::DriveMap& drives, platform::DesktopFolders folders,
                       platform::ProgramStarter& starter,
                       InstallRecorder& recorder = InstallRecorder::none());
    // Merges the registration file (a DOS path); false when it cannot be read or the merge
    // cannot be written.
    bool merge(const QString& dosPath);

private:
    bool mergeDatabase(const RegistryEntries& entries);
    bool associate(const FileAssociation& association);
    bool setDefaultHandler(const QString& mimeType, const QString& desktopFile);
    // Makes a folder and its missing parents, each one made told to the recorder.
    void makeFolders(const QString& hostFolder);
    bool writeAssociationFile(const QString& hostPath, const QByteArray& bytes);

    const platform::DriveMap& m_drives;
    platform::DesktopFolders m_folders;
    platform::ProgramStarter& m_starter;
    InstallRecorder& m_recorder;
};

} // namespace installer

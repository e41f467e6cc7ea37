// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Undoes what an installation record lists, newest entry first: temporaries a killed
// installation left go, installed files and menu files go when their SHA-256 still matches (a
// changed file is kept and reported), each INI value is put back where it still holds what the
// installation wrote; then the directories the installation made, once empty, and the record
// last. Where the record's own folders go too, the record first moves beside the topmost of
// them, so that a kill at any moment leaves a record that the next uninstall finishes from. A
// file that replaced an earlier one is kept: the earlier one has no backup, and a program that
// shares the newer one keeps working; but one that replaced a file this same record brought new
// is the installation's own and goes. A file a running program uses (executes, maps, or writes)
// stays while it runs, unless the user ends the program and asks to look again; the record then
// stays too, holding what is left, so that the next uninstall finishes the work. What the stand-in
// registration editor wrote is taken back the same way: its MIME packages and handler entries go, its REG.DAT
// keys and mimeapps.list defaults are put back, and the MIME database is rebuilt without its packages; a MIME
// folder the installation made goes whole once only what the rebuild generates is left in it. A merge by a
// registration program of the host cannot be taken back and is reported.
//
// An entry is acted on only where an installation could have written it (UninstallReach); any
// other entry is refused and reported: a record is text, and whoever wrote it must not choose
// what an uninstall touches.

#include "installer/record/InUseCheck.h"
#include "installer/record/InstallRecord.h"
#include "installer/record/UninstallReport.h"
#include "platform/DesktopMenuServer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {
class DriveMap;
class ProgramStarter;
} // namespace platform

namespace installer {

class Uninstaller {
public:
    // log receives one line per action as it is taken; starter, when given, rebuilds the MIME
    // database after a package is removed.
    Uninstaller(const platform::DriveMap& drives, std::function<void(const QString&)> log,
                platform::DesktopFolders menus = platform::DesktopFolders::fromEnvironment(),
                platform::ProgramStarter* starter = nullptr, InUseCheck inUse = {});

    // recordHostPath: the record; its entries have been parsed from it.
    UninstallReport run(const QString& recordHostPath, const QList<RecordEntry>& entries);

private:
    void refreshMimeDatabases(const QStringList& packageFolders);

    const platform::DriveMap& m_drives;
    std::function<void(const QString&)> m_log;
    platform::DesktopFolders m_menus;
    platform::ProgramStarter* m_starter;
    InUseCheck m_inUse;
};

} // namespace installer

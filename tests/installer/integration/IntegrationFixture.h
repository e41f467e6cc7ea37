// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A started installer on a private drive root with the integration processes attached over
// recording doubles: the shell server and the program starter record what they are asked, the
// silent windows record every message, and the desktop folders are private too.

#include "installer/core/InstallerSession.h"
#include "installer/core/SilentInstallerUi.h"
#include "installer/core/TemporaryCopies.h"
#include "installer/integration/SystemIntegration.h"
#include "platform/DriveMap.h"
#include "platform/FreeSpaceService.h"
#include "platform/LzService.h"
#include "platform/TempFileService.h"
#include "support/RecordingProgramStarter.h"
#include "support/RecordingShellServer.h"
#include "support/TempDriveRoot.h"

#include "../windows/QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

namespace integrationtest {

class IntegrationFixture : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    platform::DriveMap drives = platform::DriveMap::fromEnvironment();
    platform::HostTempFileService temp;
    platform::HostLzService lz;
    platform::HostFreeSpaceService freeSpace;
    installer::SilentInstallerUi ui;
    installer::TemporaryCopies copies{drives, temp, lz, ui};
    installer::InstallerEnvironment environment;
    testsupport::RecordingShellServer shell;
    testsupport::RecordingProgramStarter starter;
    platform::DesktopFolders folders{root.root() + QStringLiteral("/data"),
                                     root.root() + QStringLiteral("/config")};
    std::unique_ptr<installer::InstallerSession> session;
    std::unique_ptr<installer::SystemIntegration> integration;

    // Starts the installer on the script (in C:\SETUP) and creates the main window's state.
    void start(const QByteArray& script, bool debugMode = false);
    // The installation as Install would run it, to the destination with the options.
    installer::InstallOutcome install(const QString& options,
                                      const QString& destination = QStringLiteral("C:\\PROG"));
    // One process alone, with the status dialog up and the option string set.
    void prepare(const QString& options, const QString& destination = QStringLiteral("C:\\PROG"));

    // What a process is built over.
    installer::ProcessContext context() { return {environment, session->conventions(), ui, session->pump()}; }

    QString hostPath(const QString& dosPath) const { return drives.toHostPath(dosPath); }
    void writeDosFile(const QString& dosPath, const QByteArray& bytes) const;
    QStringList texts() const;
};

} // namespace integrationtest

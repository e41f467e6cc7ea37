// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A disk set on a private drive root, the installer started on it, and the copy engine on a
// file layer that can fail on request.

#include "installer/copy/CopyEngine.h"
#include "installer/core/InstallerSession.h"
#include "installer/core/SilentInstallerUi.h"
#include "installer/core/TemporaryCopies.h"
#include "platform/DriveMap.h"
#include "platform/FreeSpaceService.h"
#include "platform/InstanceLock.h"
#include "platform/LzService.h"
#include "platform/TempFileService.h"
#include "platform/VersionResource.h"
#include "support/FaultyFileService.h"
#include "support/FixedInUseProbe.h"
#include "support/TempDriveRoot.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace copytest {

// The silent windows, with a hook at each drawing of the progress bar (where a test cancels).
class CopyUi : public installer::SilentInstallerUi {
public:
    int drawProgressBar(std::uint32_t done, std::uint32_t total, bool force) override {
        if (onProgress)
            onProgress(done, total);
        return installer::SilentInstallerUi::drawProgressBar(done, total, force);
    }
    std::function<void(std::uint32_t, std::uint32_t)> onProgress;
};

class CopyFixture {
public:
    CopyFixture();
    virtual ~CopyFixture();

    QString setupDir() const { return root.driveC() + QStringLiteral("/SETUP"); }
    QString destDir() const { return root.driveC() + QStringLiteral("/PROG"); }
    QString setupFile(const QString& name) const { return setupDir() + QLatin1Char('/') + name; }
    QString destFile(const QString& name) const { return destDir() + QLatin1Char('/') + name; }
    void writeSetupFile(const QString& name, const QByteArray& bytes);
    void writeDestFile(const QString& name, const QByteArray& bytes);

    // Starts the installer on the script ("[FileCopy]" entries and whatever else it holds).
    void start(const QByteArray& script);
    // Install: destination C:\PROG, the totals computed, the copy process run. Returns the flag.
    bool runCopy(const QString& optionString = {});

    QStringList messageTexts() const;
    // Files in the destination folder other than those installed (temporary copies).
    QStringList strayFiles() const;

    testsupport::TempDriveRoot root;
    platform::DriveMap drives = platform::DriveMap::fromEnvironment();
    testsupport::FaultyFileService files;
    platform::HostLzService lz; // its own host files: faults hit only what the engine opens
    platform::HostVersionService versions;
    testsupport::FixedInUseProbe inUse;
    CopyUi ui;
    installer::InstallerEnvironment environment;
    std::unique_ptr<installer::InstallerSession> session;
    std::unique_ptr<installer::CopyEngine> engine;

private:
    platform::HostTempFileService m_temp;
    platform::HostFreeSpaceService m_freeSpace;
    std::unique_ptr<platform::InstanceLock> m_lock;
    std::unique_ptr<installer::TemporaryCopies> m_copies;
};

} // namespace copytest

// SPDX-License-Identifier: GPL-3.0-or-later
#include "IntegrationFixture.h"

#include "installer/core/InstallerStartup.h"
#include "platform/FileService.h"
#include "platform/InstanceLock.h"

#include <QFileInfo>

namespace integrationtest {
namespace {

// Puts a script on a temporary drive and builds the session that the integration tests work with.
// start() comes first, as it fills the environment and creates the session that install() uses;
// prepare() instead sets the state for a test that runs one process by itself. The lock here is
// always granted, so startup is not refused as a second instance.
class FreeLock : public platform::InstanceLock {
public:
    bool tryAcquire() override { return true; }
};

} // namespace

void IntegrationFixture::writeDosFile(const QString& dosPath, const QByteArray& bytes) const {
    const QString host = drives.toHostPath(dosPath);
    platform::makeHostFolders(QFileInfo(host).path());
    testsupport::writeAll(host, bytes);
}

void IntegrationFixture::start(const QByteArray& script, bool debugMode) {
    writeDosFile(QStringLiteral("C:\\SETUP\\install.inf"),
                 (debugMode ? QByteArray("[Basic]\r\nDebugMode=1\r\n") : QByteArray()) + script);
    FreeLock lock;
    installer::InstallerStartup startup(lock, drives, copies, ui);
    // A failure leaves only start(), so the calling test goes on without a new session.
    ASSERT_TRUE(startup.run(environment, QStringLiteral("C:\\SETUP\\"), QString()));
    session = std::make_unique<installer::InstallerSession>(environment, drives, freeSpace, ui,
                                                            installer::Waiting::DoNotWait);
    // Takes the session by reference, so the session has to be created first.
    integration = std::make_unique<installer::SystemIntegration>(
        *session, ui, installer::IntegrationServices{drives, copies, starter, shell, folders, false});
    session->createMainWindow();
}

installer::InstallOutcome IntegrationFixture::install(const QString& options, const QString& destination) {
    return session->flow().install(std::nullopt, destination, options);
}

void IntegrationFixture::prepare(const QString& options, const QString& destination) {
    environment.state.optionString = options;
    environment.state.destinationDirectory = destination;
    // Set beforehand, so that a process that stops can be seen to have cleared it.
    environment.state.continueFlag.set();
    ui.createStatusDialog();
}

QStringList IntegrationFixture::texts() const {
    QStringList all;
    for (const installer::ShownMessage& m : ui.messages())
        all.append(m.text);
    return all;
}

} // namespace integrationtest

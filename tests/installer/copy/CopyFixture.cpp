// SPDX-License-Identifier: GPL-3.0-or-later
#include "CopyFixture.h"

#include "installer/core/InstallerStartup.h"

#include <QDir>

#include <gtest/gtest.h>

namespace copytest {

namespace {
// Writes a script as install.inf on a private drive, runs the startup on it and gives tests a
// session and a copy engine wired to the fixture's services. The lock grants each request, so no
// other running installer can stop the startup. start() must come before runCopy(), which uses the
// session and engine built there.
class FreeLock : public platform::InstanceLock {
public:
    bool tryAcquire() override { return true; }
};
} // namespace

CopyFixture::CopyFixture() : m_lock(std::make_unique<FreeLock>()) {
    QDir().mkpath(setupDir());
}

CopyFixture::~CopyFixture() = default;

void CopyFixture::writeSetupFile(const QString& name, const QByteArray& bytes) {
    testsupport::writeAll(setupFile(name), bytes);
}

void CopyFixture::writeDestFile(const QString& name, const QByteArray& bytes) {
    QDir().mkpath(destDir());
    testsupport::writeAll(destFile(name), bytes);
}

void CopyFixture::start(const QByteArray& script) {
    // A script that begins with [Basic] goes in unchanged; a bare [FileCopy] list gets a [Basic]
    // section put in front.
    writeSetupFile(QStringLiteral("install.inf"),
                   script.startsWith("[Basic]") ? script : "[Basic]\r\nShowHelp=0\r\n" + script);
    m_copies = std::make_unique<installer::TemporaryCopies>(drives, m_temp, lz, ui);
    installer::InstallerStartup startup(*m_lock, drives, *m_copies, ui);
    ASSERT_TRUE(
        startup.run(environment, QStringLiteral("C:\\SETUP\\"), QStringLiteral("C:\\SETUP\\INSTALL.EXE")));
    session = std::make_unique<installer::InstallerSession>(environment, drives, m_freeSpace, ui,
                                                            installer::Waiting::DoNotWait);
    engine = std::make_unique<installer::CopyEngine>(
        environment, session->conventions(), session->counters(), session->directories(), session->pump(), ui,
        installer::CopyServices{drives, files, lz, versions, inUse});
}

bool CopyFixture::runCopy(const QString& optionString) {
    installer::InstallState& state = environment.state;
    // Set before the run because it is also the result: true means it was still set at the end.
    state.continueFlag.set();
    state.sourceDirectory = QStringLiteral("C:\\SETUP");
    state.destinationDirectory = QStringLiteral("C:\\PROG");
    state.optionString = optionString;
    session->diskSpace().ComputeRequiredSpace(QLatin1Char('C'));
    engine->RunCopyProcess();
    return state.continueFlag.isSet();
}

QStringList CopyFixture::messageTexts() const {
    QStringList texts;
    for (const installer::ShownMessage& m : ui.messages())
        texts.append(m.text);
    return texts;
}

QStringList CopyFixture::strayFiles() const {
    // Names with a leading dot are hidden on Unix, so without QDir::Hidden the list would stay
    // empty.
    return QDir(destDir()).entryList(QStringList{QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
}

} // namespace copytest

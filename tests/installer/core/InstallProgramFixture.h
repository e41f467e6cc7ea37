// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The install program run as a separate process on a private drive root, as a user's script
// would run it: its environment, a run to its end, the temp folder and the log.

#include "support/ProgramRun.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace testsupport {

class InstallProgramFixture : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    QString runtimeDir = root.root() + QStringLiteral("/run");
    QString logPath = root.root() + QStringLiteral("/install.log");

    void SetUp() override { QDir().mkpath(runtimeDir); }

    void writeSetup(const QByteArray& script) {
        QDir().mkpath(root.driveC() + QStringLiteral("/SETUP"));
        testsupport::writeAll(root.driveC() + QStringLiteral("/SETUP/INSTALL.INF"), script);
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DOSDRIVES"), root.root());
        env.insert(QStringLiteral("TMPDIR"), root.tempDir());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.remove(QStringLiteral("DISPLAY"));
        return env;
    }

    static ProgramRun finish(QProcess& process) { return finishProgram(process); }

    ProgramRun run(const QStringList& arguments, const QProcessEnvironment& env) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(INSTALL_PROGRAM), arguments);
        return finish(process);
    }
    ProgramRun run(const QStringList& arguments) { return run(arguments, environment()); }

    QStringList temporaryFiles() const {
        return QDir(root.tempDir()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }
    QString log() const { return QString::fromUtf8(testsupport::readAll(logPath)); }
};

} // namespace testsupport

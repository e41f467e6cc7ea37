// SPDX-License-Identifier: GPL-3.0-or-later
// A termination signal ends the program with its temporary files removed and one line in the
// log: run in a child process, since the handler ends the process it runs in.
#include "platform/TerminationCleanup.h"
#include "platform/TempFileService.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

struct SignalCase {
    int signal;
    const char* name;
};

TEST(TerminationCleanupTest, SignalRemovesRegisteredFilesAndLogsOneLine) {
    for (const SignalCase c :
         {SignalCase{SIGINT, "SIGINT"}, SignalCase{SIGTERM, "SIGTERM"}, SignalCase{SIGHUP, "SIGHUP"}}) {
        testsupport::TempDriveRoot root;
        QDir().mkpath(root.tempDir());
        const QString logPath = root.root() + QStringLiteral("/run.log");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::termination::installHandlers("test: stopped by %s");
            platform::HostTempFileService temp;
            temp.createTemporaryFile(QStringLiteral("ini"));
            temp.createTemporaryFile(QStringLiteral("bmp"));
            // One already deleted by its owner is no longer the handler's business.
            if (const auto early = temp.createTemporaryFile(QStringLiteral("hlp")))
                temp.removeTemporaryFile(*early);
            const int log =
                ::open(QFile::encodeName(logPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            platform::termination::setLogDescriptor(log);
            ::raise(c.signal);
            ::_exit(99); // not reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.name;
        EXPECT_TRUE(QDir(root.tempDir()).entryList(QDir::Files).isEmpty()) << c.name;
        QFile log(logPath);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_EQ(log.readAll(), QByteArray("test: stopped by ") + c.name + "\n");
    }
}

} // namespace

namespace {

// A mask that holds the signals back, or a deferral that lets the handler note them.
enum class Hold { Mask, Deferral };

struct AnyHold {
    explicit AnyHold(Hold kind) {
        if (kind == Hold::Mask)
            held.emplace();
        else
            deferred.emplace();
    }
    std::optional<platform::termination::SignalsHeld> held;
    std::optional<platform::termination::SignalsDeferred> deferred;
};

// Holds of either kind nest, in any mix: a signal that comes under an inner hold waits for the
// outermost one to end, and is then acted on. The registry finds each file by its name among
// many, ASCII or not: one taken back is left alone, one whole is renamed into place (one taken
// back after that too), one made anew at a whole one's name is removed, as are the others.
TEST(TerminationCleanupTest, NestedHoldsWaitForTheOutermostAndEachFileIsHandledByItsName) {
    for (const auto& [outerKind, innerKind] :
         {std::pair{Hold::Mask, Hold::Mask}, std::pair{Hold::Mask, Hold::Deferral},
          std::pair{Hold::Deferral, Hold::Mask}, std::pair{Hold::Deferral, Hold::Deferral}}) {
        SCOPED_TRACE(int(outerKind) * 2 + int(innerKind));
        testsupport::TempDriveRoot root;
        const QString folder = root.root() + QStringLiteral("/files");
        QDir().mkpath(folder);
        const auto path = [&folder](int i) {
            return folder + (i % 2 ? QStringLiteral("/F%1") : QStringLiteral("/\u00c4\u20ac%1")).arg(i);
        };
        const QString marker = root.root() + QStringLiteral("/inner hold ended");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::termination::installHandlers("test: stopped by %s");
            for (int i = 0; i < 100; ++i) {
                QFile file(path(i));
                file.open(QIODevice::WriteOnly);
                platform::termination::registerFile(path(i));
            }
            platform::termination::unregisterFile(path(50));
            platform::termination::unregisterFile(path(51));
            platform::termination::renameOnTermination(path(70), folder + QStringLiteral("/WHOLE"));
            platform::termination::renameOnTermination(path(71), folder + QStringLiteral("/GANZ\u00c4"));
            platform::termination::renameOnTermination(path(80), folder + QStringLiteral("/PLACED"));
            platform::termination::unregisterFile(path(80));
            platform::termination::renameOnTermination(path(90), folder + QStringLiteral("/NOT MADE"));
            platform::termination::registerFile(path(90));
            {
                const AnyHold outer(outerKind);
                {
                    const AnyHold inner(innerKind);
                    ::raise(SIGTERM);
                }
                QFile(marker).open(QIODevice::WriteOnly);
            }
            ::_exit(99); // not reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_TRUE(QFile::exists(marker));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name).join(u'|').toStdString(),
                  QStringLiteral("F51|GANZ\u00c4|WHOLE|\u00c4\u20ac50|\u00c4\u20ac80").toStdString());
    }
}

} // namespace

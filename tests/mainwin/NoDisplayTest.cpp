// SPDX-License-Identifier: GPL-3.0-or-later
// KALVORA3 started where no window can open (a server, a terminal over ssh): one line that says
// it needs a graphical display and how to get one, and a failing exit status, not Qt's abort.
#include "support/ProgramRun.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(NoDisplayTest, KalvoraSaysInOneLineThatItNeedsADisplay) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("DOSDRIVES"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    struct Row {
        const char* display; // empty: none named
        const char* says;
    };
    const Row rows[] = {
        {"", "no display to open the window on"},
        {":9876", "cannot open a window on display \":9876\""}, // named, but nobody answers
    };
    for (const Row& row : rows) {
        if (*row.display)
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(row.display));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(KALVORA3_PROGRAM), {});
        const testsupport::ProgramRun run = testsupport::finishProgram(program);
        EXPECT_EQ(run.exitCode, 1) << row.display << run.err.toStdString();
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("KALVORA3: ") + QString::fromLatin1(row.says)))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Kalvora needs a graphical display")))
            << run.err.toStdString();
    }
}

} // namespace

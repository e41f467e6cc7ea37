// SPDX-License-Identifier: GPL-3.0-or-later
// KALVORA3 started where no window can open (a server, a terminal over ssh): one line that says
// it needs a graphical display and how to get one, and a failing exit status, not Qt's abort.
#include "support/ProgramRun.h"

#include <QFile>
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

// The command-line programs are for scripts and timers, where there is no display and standard
// input is no terminal: they neither open one nor read the other.
TEST(NoDisplayTest, TheCommandLineProgramsNeedNone) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("DOSDRIVES"), home.path());
    const QString log = home.filePath(QStringLiteral("runlog.txt"));
    const QString track = home.filePath(QStringLiteral("morning run.gpx"));
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(write(log, "01-May-24\t30:00\train\r\n"));
    ASSERT_TRUE(write(track,
                      "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><type>running"
                      "</type><trkseg><trkpt lat=\"0\" lon=\"0\"><time>2024-05-01T06:00:00Z</time></trkpt>"
                      "<trkpt lat=\"0\" lon=\"0.01\"><time>2024-05-01T06:05:00Z</time></trkpt></trkseg>"
                      "</trk></gpx>"));
    const struct {
        const char* program;
        QStringList arguments;
        QString out;
    } rows[] = {
        {KALVORA_SEARCH_PROGRAM, {QStringLiteral("rain"), log}, QStringLiteral("01-May-24\t30:00\train\r\n")},
        {KALVORA_IMPORT_PROGRAM,
         {QStringLiteral("--dry-run"), QStringLiteral("--log"), log, track},
         track + QStringLiteral(": 1 run to add\n")},
    };
    for (const auto& row : rows) {
        QProcess program;
        program.setProcessEnvironment(env);
        program.setStandardInputFile(QProcess::nullDevice());
        program.start(QString::fromLocal8Bit(row.program), row.arguments);
        const testsupport::ProgramRun run = testsupport::finishProgram(program);
        EXPECT_EQ(run.exitCode, 0) << row.program << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith(row.out)) << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

} // namespace

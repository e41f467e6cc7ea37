// SPDX-License-Identifier: GPL-3.0-or-later
// kalvora-import run as a process, as a script or a timer runs it: its lines, its log and its
// exit status.
#include "ActivityFiles.h"
#include "FitEncoder.h"

#include "support/ByteNamedFiles.h"
#include "support/ProgramRun.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace testsupport;

// Starts the import program as a child process on small activity files written under a temporary
// drive root, then checks its output, error text, exit status and the bytes left in the log. The
// helpers build FIT data, and the fixture writes it to disk and returns the path, which serves
// both as an argument and as the start of the expected output line. Runs inside one test share the
// log on disk, so their order matters: a later import meets what an earlier one added. The
// expected statuses are 0 for success, 1 when something was refused or failed, and 2 for wrong
// arguments.
QByteArray runFit(const char* isoStart, std::uint32_t milliseconds, std::uint32_t centimetres) {
    FitEncoder fit;
    fit.define(0, 18, {2, 7, 9});
    fit.data(0, {FitSeconds(isoStart), milliseconds, centimetres});
    return fit.file();
}

// One hour (3600000 ms) over 30 km (3000000 cm). The trailing 2 is what the program reports as
// "cycling", so this file tests the sport filter rather than the reading of times and distances.
QByteArray rideFit() {
    FitEncoder ride;
    ride.defineWithBytes(0, 18, {2, 7, 9}, {5});
    ride.data(0, {FitSeconds("2024-07-05T06:00:00Z"), 3600000, 3000000, 2});
    return ride.file();
}

// GoogleTest builds a new fixture for each test, so each begins with its own root and no log from
// another test.
class ImportCommandTest : public ::testing::Test {
protected:
    // Must stay the first member: the initialisers of folder and defaultLog call it, and members
    // are initialised in the order they are declared.
    TempDriveRoot root;
    QString folder = root.root() + QStringLiteral("/watch");
    // Host path of the file that the program's messages call C:\KALVORA\RUNLOG.TXT.
    QString defaultLog = root.driveC() + QStringLiteral("/KALVORA/RUNLOG.TXT");

    void SetUp() override { QDir().mkpath(folder); }

    QString file(const char* name, const QByteArray& bytes) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        writeAll(path, bytes);
        return path;
    }

    // With no outputFile the program's standard output comes back in the result's out. With one,
    // QProcess sends it straight to that file, which has to be set before start(), and only err
    // and the exit code are left to check.
    static ProgramRun import(const QStringList& arguments, const QString& outputFile = {}) {
        QProcess program;
        if (!outputFile.isEmpty())
            program.setStandardOutputFile(outputFile);
        program.start(QStringLiteral(KALVORA_IMPORT_PROGRAM), arguments);
        return finishProgram(program);
    }
};

// A watch's folder: each file's line, one append in date order, and a second import that adds
// nothing; a ride stays out unless asked for.
TEST_F(ImportCommandTest, AWatchFolderIntoTheLogOfTheSettings) {
    const QStringList files = {file("track.gpx", EquatorGpx()),
                               file("run.fit", runFit("2024-07-01T06:00:00Z", 1834500, 512345)),
                               file("ride.fit", rideFit())};
    // All three files go in one call, so the two runs share one append and one total line, and the
    // ride's skip does not raise the exit status.
    const ProgramRun first = import(files);
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, files[0] + QStringLiteral(": added 1 run\n") + files[1] +
                             QStringLiteral(": added 1 run\n") + files[2] +
                             QStringLiteral(": skipped as not running: cycling, 2024-07-05\n"
                                            "2 runs added to C:\\KALVORA\\RUNLOG.TXT.\n"));
    EXPECT_TRUE(first.err.isEmpty()) << first.err.toStdString();
    const QByteArray log = readAll(defaultLog);
    // An ASSERT, because the second line is indexed below and would not exist if fewer lines had
    // been written.
    ASSERT_EQ(log.count("\r\n"), 2) << log.toStdString();
    EXPECT_TRUE(log.startsWith("01-May-24\t1:40.0\t 11.13 km\t")) << log.toStdString();
    // 1834500 ms is 30:34.5, which the log shows rounded as 30:35; 512345 cm is 5.12345 km, shown
    // as 5.12.
    EXPECT_TRUE(log.split('\n')[1].startsWith("01-Jul-24\t30:35\t  5.12 km\t")) << log.toStdString();

    const ProgramRun second = import(files);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.out.startsWith(files[0] + QStringLiteral(": 1 run already in the log\n")))
        << second.out.toStdString();
    EXPECT_TRUE(second.out.endsWith(QStringLiteral("0 runs added to C:\\KALVORA\\RUNLOG.TXT.\n")));
    // Compares all bytes, so a rewritten or reordered log would fail even if it still held two
    // lines.
    EXPECT_EQ(readAll(defaultLog), log);

    // The ride was skipped above and is not yet in the log. Named twice here, it is added for the
    // first mention and reported as a repeat for the second, which is a different answer from
    // "already in the log".
    const ProgramRun sports = import({QStringLiteral("--other-sports"), files[2], files[2]});
    EXPECT_EQ(sports.exitCode, 0);
    EXPECT_EQ(sports.out, files[2] + QStringLiteral(": added 1 run\n") + files[2] +
                              QStringLiteral(": 1 run twice among the files\n"
                                             "1 run added to C:\\KALVORA\\RUNLOG.TXT.\n"));
    EXPECT_EQ(readAll(defaultLog).count("\r\n"), 3);

    // A triathlon: one line for the file, its run taken, the swim and the ride named.
    FitEncoder triathlon;
    triathlon.defineWithBytes(0, 18, {2, 7, 9}, {5});
    // Three sessions in one file, one after another: 15 minutes over 1.5 km (5, swimming), an hour
    // over 40 km (2, cycling) and 40 minutes over 10 km (1, the run that is taken).
    triathlon.data(0, {FitSeconds("2024-07-06T06:00:00Z"), 900000, 150000, 5});
    triathlon.data(0, {FitSeconds("2024-07-06T06:20:00Z"), 3600000, 4000000, 2});
    triathlon.data(0, {FitSeconds("2024-07-06T07:25:00Z"), 2400000, 1000000, 1});
    const QString multi = file("triathlon.fit", triathlon.file());
    EXPECT_EQ(import({multi}).out, multi + QStringLiteral(": added 1 run; skipped as not running: swimming, "
                                                          "2024-07-06; cycling, 2024-07-06\n"
                                                          "1 run added to C:\\KALVORA\\RUNLOG.TXT.\n"));
}

// The settings name the log and its columns; --log names another, as a DOS or a host path;
// --dry-run shows the very bytes an import then appends.
TEST_F(ImportCommandTest, TheLogFromTheSettingsOrTheCommandLine) {
    // The log's folder and name both differ from the default, and the five zeros switch off the
    // columns between distance and comment. That is why the expected line below goes from "11.13
    // km" directly to "Edit this line".
    writeAll(root.driveC() + QStringLiteral("/WINDOWS/KALVORA3.INI"),
             "[Log File Information]\r\nRun Log Directory=C:\\RUNS\r\nRun Log File=MINE.TXT\r\n"
             "Pace Printed in MIN/KM=0\r\nSpeed Printed in KM/HOUR=0\r\nPace Printed in MIN/MI=0\r\n"
             "Speed Printed in MI/HOUR=0\r\nDistance Printed in MI=0\r\n");
    const QString track = file("track.gpx", EquatorGpx());
    const ProgramRun dry = import({QStringLiteral("--dry-run"), track});
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    const QString heading = track + QStringLiteral(": 1 run to add\n1 run to add to C:\\RUNS\\MINE.TXT:\n");
    ASSERT_TRUE(dry.out.startsWith(heading)) << dry.out.toStdString();
    // A dry run must not even create the folder the log would need.
    EXPECT_FALSE(QFileInfo::exists(root.driveC() + QStringLiteral("/RUNS")));

    const ProgramRun real = import({track});
    EXPECT_EQ(real.exitCode, 0) << real.err.toStdString();
    const QByteArray log = readAll(root.driveC() + QStringLiteral("/RUNS/MINE.TXT"));
    // What follows the heading can be compared with the whole file only because this import
    // created the log; older lines in it would break the match.
    EXPECT_EQ(dry.out.mid(heading.size()).toUtf8(), log);
    EXPECT_TRUE(log.startsWith("01-May-24\t1:40.0\t 11.13 km\tEdit this line")) << log.toStdString();

    const QString hostLog = root.root() + QStringLiteral("/elsewhere/log.txt");
    // Each argument is paired with the host file it should reach: the DOS path is mapped below
    // drive C, the host path is used as it stands.
    const struct {
        QString argument, hostPath;
    } targets[] = {{QStringLiteral("C:\\OTHER\\LOG.TXT"), root.driveC() + QStringLiteral("/OTHER/LOG.TXT")},
                   {hostLog, hostLog}};
    for (const auto& target : targets) {
        const ProgramRun other = import({QStringLiteral("--log"), target.argument, track});
        EXPECT_EQ(other.exitCode, 0) << other.err.toStdString();
        // The total line repeats the path as it was typed, not the host path it was mapped to.
        EXPECT_TRUE(other.out.endsWith(QStringLiteral("1 run added to %1.\n").arg(target.argument)))
            << other.out.toStdString();
        // Both logs are new, so each must equal the first log byte for byte. This also shows that
        // --log replaces the place only and keeps the columns from the settings.
        EXPECT_EQ(readAll(target.hostPath), log);
    }
}

// Every file the importers refuse has its line and reason, the good ones still go in, and the
// status says that not everything did.
TEST_F(ImportCommandTest, EveryRefusalIsNamedWithItsReason) {
    FitEncoder undated;
    // Leaves out field 2, which carries the start time in the other files, so the session has a
    // time and a distance but no date.
    undated.define(0, 18, {7, 9});
    undated.data(0, {60000, 100000});
    QByteArray damagedPart = runFit("2024-07-06T18:00:00Z", 60000, 100000);
    // Flipping one bit is enough to make the header's CRC mismatch. The damaged part goes after a
    // good one, so the reported offset is the good part's length and the good part's run must not
    // be added either.
    damagedPart[12] = char(damagedPart[12] ^ 1);
    const QByteArray whole = runFit("2024-07-06T06:00:00Z", 13750, 5000);
    const QString fifo = folder + QStringLiteral("/pipe.gpx");
    // Nobody writes to this FIFO, so a plain blocking open for reading would wait for ever. The
    // program has to look at the kind of file before opening it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir().mkpath(folder + QStringLiteral("/folder.fit"));
    // The texts are only the beginnings of the reasons, since some end in details from the XML
    // parser or the system. For gaps.gpx, 6 timed points out of 296 span 5 of 295 steps, and 4.58
    // km * 5 / 295 is about 0.08 km.
    const struct {
        QString path;
        QString says;
    } rows[] = {
        {file("broken.tcx", "<TrainingCenterDatabase>"),
         QStringLiteral("refused: It is not well-formed XML")},
        {file("gaps.gpx", PartlyTimedGpx(296, [](int i) { return i < 6; })),
         QStringLiteral("refused: Its times cover only 0.08 km of its 4.58 km track (6 of 296 points have a "
                        "time), so the run's time is unknown.")},
        {file("chained.fit", whole + damagedPart),
         QStringLiteral("refused: Its part at byte %1 is damaged: its FIT header is damaged (CRC mismatch).")
             .arg(whole.size())},
        {file("undated.fit", undated.file()),
         QStringLiteral("refused: 1 run without a date, a time or a distance")},
        {file("notes.txt", "just some notes"), QStringLiteral("refused: It is not a GPX, TCX or FIT file.")},
        {file("empty.gpx", ""), QStringLiteral("refused: It is empty.")},
        {fifo, QStringLiteral("refused: It is not a regular file (a pipe, socket or device).")},
        {folder + QStringLiteral("/folder.fit"), QStringLiteral("refused: It is a folder, not a file.")},
        {folder + QStringLiteral("/gone.fit"), QStringLiteral("refused: It cannot be read: ")},
    };
    const QString good = file("good.gpx", EquatorGpx());
    // The good file goes first, so the line for rows[i] is lines[i + 1], and a refusal after it
    // must not undo its run.
    QStringList arguments{good};
    for (const auto& row : rows)
        arguments << row.path;
    const ProgramRun run = import(arguments);
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    // Nine rows plus three make twelve. The output ends in a newline, so split() gives an empty
    // last element and the total stands at size - 2.
    ASSERT_EQ(lines.size(), std::size(rows) + 3) << run.out.toStdString(); // good, rows, total, ""
    EXPECT_EQ(lines[0], good + QStringLiteral(": added 1 run"));
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_TRUE(lines[qsizetype(i) + 1].startsWith(rows[i].path + QStringLiteral(": ") + rows[i].says))
            << lines[qsizetype(i) + 1].toStdString();
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("1 run added to C:\\KALVORA\\RUNLOG.TXT."));
    EXPECT_EQ(readAll(defaultLog).count("\r\n"), 1);
}

// A log that cannot be written changes nothing and says why; so does output that cannot be
// written, after the log took the lines.
TEST_F(ImportCommandTest, FailuresAreMessagesAndStatusOne) {
    const QString track = file("track.gpx", EquatorGpx());
    // A plain file where the log's folder should be: no folder can be created at that path, so the
    // append fails after the activities have been read.
    writeAll(root.root() + QStringLiteral("/plain"), "a file, not a folder");
    const ProgramRun blocked =
        import({QStringLiteral("--log"), root.root() + QStringLiteral("/plain/log.txt"), track});
    EXPECT_EQ(blocked.exitCode, 1);
    // The line still says "to add", since the append failed, and no total follows.
    EXPECT_EQ(blocked.out, track + QStringLiteral(": 1 run to add\n"));
    EXPECT_TRUE(
        blocked.err.startsWith(QStringLiteral("kalvora-import: nothing was added to %1/plain/log.txt: Its "
                                              "folder cannot be created: ")
                                   .arg(root.root())))
        << blocked.err.toStdString();

    const QString folderLog = root.root() + QStringLiteral("/a-folder");
    QDir().mkpath(folderLog);
    const ProgramRun unreadable =
        import({QStringLiteral("--dry-run"), QStringLiteral("--log"), folderLog, track});
    EXPECT_EQ(unreadable.exitCode, 1);
    // Here the log itself cannot be read, so it is unknown whether the run is already in it; the
    // line therefore claims only that the file was read.
    EXPECT_EQ(unreadable.out, track + QStringLiteral(": read, not imported\n"));
    EXPECT_EQ(unreadable.err,
              QStringLiteral("kalvora-import: nothing was added to %1: It is a folder, not a file.\n")
                  .arg(folderLog));

    // The plain import must come first. It is the only one of the three that writes to the log,
    // and the count after the loop relies on that.
    for (const QStringList& arguments : {QStringList{track}, QStringList{QStringLiteral("--dry-run"), track},
                                         QStringList{QStringLiteral("--help")}}) {
        // On Linux, writes to /dev/full fail with "no space left on device", so the program has to
        // notice an error on its own output.
        const ProgramRun full = import(arguments, QStringLiteral("/dev/full"));
        EXPECT_EQ(full.exitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(full.err.startsWith(QStringLiteral("kalvora-import: the output cannot be written: ")))
            << full.err.toStdString();
    }
    EXPECT_EQ(readAll(defaultLog).count("\r\n"), 1); // the first of them wrote the log
}

// A timer's import and another at the same moment: the second waits for the log the first holds
// and then finds the run the first added, so the log gets it once.
TEST_F(ImportCommandTest, ImportsAtOnceAddARunOnce) {
    const QString track = file("track.gpx", EquatorGpx());
    const ProgramRun dry = import({QStringLiteral("--dry-run"), track});
    // Takes the exact log line from the dry run. The first ":\n" ends the heading that names the
    // log, and + 2 steps over those two characters.
    const QByteArray line = dry.out.mid(dry.out.indexOf(QStringLiteral(":\n")) + 2).toUtf8();
    ASSERT_TRUE(line.endsWith("\r\n")) << dry.out.toStdString();
    // The log must exist before open(), which is called without O_CREAT.
    writeAll(defaultLog, "an older line\r\n");
    // O_CLOEXEC matters: a flock lock belongs to the open file description, so a copy inherited by
    // the child would keep the log locked after close(held), and the child would wait on itself.
    const int held = ::open(QFile::encodeName(defaultLog).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0); // the other import, reading the log
    QProcess second;
    second.start(QStringLiteral(KALVORA_IMPORT_PROGRAM), {track});
    // False means the program is still running after 300 ms, as it should be while the lock is
    // held.
    EXPECT_FALSE(second.waitForFinished(300)) << "it did not wait for the log";
    QFile log(defaultLog);
    // flock is advisory, so this second handle can append although the lock is held through the
    // other descriptor.
    ASSERT_TRUE(log.open(QIODevice::Append));
    log.write(line); // the other import's append
    // Closing flushes the line to the file before the lock is released. In the other order the
    // waiting import could read the log without the line and add the run again.
    log.close();
    ::close(held);
    const ProgramRun run = finishProgram(second);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, track + QStringLiteral(": 1 run already in the log\n"
                                              "0 runs added to C:\\KALVORA\\RUNLOG.TXT.\n"));
    EXPECT_EQ(readAll(defaultLog), "an older line\r\n" + line);
}

// Names of bytes that are no UTF-8 ("lauf\xe4.gpx", from an older system in Latin-1) are opened
// by those very bytes, the log and its new folder made by them, and shown with the byte escaped.
TEST_F(ImportCommandTest, FileNamesOfAnyBytes) {
    // Kept as QByteArray throughout: a lone \xe4 is not valid UTF-8 and would not survive being
    // decoded to a QString and encoded again.
    const QByteArray track = QFile::encodeName(folder) + "/lauf\xe4.gpx";
    const QByteArray logFolder = QFile::encodeName(root.root()) + "/L\xe4ufe";
    const QByteArray log = logFolder + "/log\xe4.txt";
    ByteNamedFiles files;
    ASSERT_TRUE(files.write(track, EquatorGpx()));
    files.removeAtEnd(logFolder);
    files.removeAtEnd(log);

    // The doubled backslash makes the expected text four plain characters, \xe4, in place of the
    // one byte.
    const QString shownTrack = folder + QStringLiteral("/lauf\\xe4.gpx");
    const QString shownLog = root.root() + QStringLiteral("/L\\xe4ufe/log\\xe4.txt");
    // Used instead of import(), whose QStringList arguments cannot carry these bytes.
    const ProgramRun first =
        runWithArgumentBytes(QStringLiteral(KALVORA_IMPORT_PROGRAM), {"--log", log, track});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, shownTrack + QStringLiteral(": added 1 run\n1 run added to ") + shownLog +
                             QStringLiteral(".\n"));
    ASSERT_TRUE(ByteNamedFiles::exists(log)) << "the log is not under the name given";
    // U+FFFD is what decoding puts in place of the bad byte, so this folder would appear if the
    // log's path had gone through a QString.
    EXPECT_FALSE(ByteNamedFiles::exists(QFile::encodeName(root.root() + QStringLiteral("/L\uFFFDufe"))))
        << "a folder under another name";

    const ProgramRun second =
        runWithArgumentBytes(QStringLiteral(KALVORA_IMPORT_PROGRAM), {"--log", log, track});
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(second.out, shownTrack + QStringLiteral(": 1 run already in the log\n0 runs added to ") +
                              shownLog + QStringLiteral(".\n"));

    // A log named relative to a current folder of such a name goes into that folder.
    const QByteArray inFolder = logFolder + "/here.txt";
    files.removeAtEnd(inFolder);
    // The last argument is the folder the program starts in. The log's name is plain ASCII here,
    // so the odd byte can only come from that current folder.
    const ProgramRun relative =
        runWithArgumentBytes(QStringLiteral(KALVORA_IMPORT_PROGRAM), {"--log", "here.txt", track}, logFolder);
    EXPECT_EQ(relative.exitCode, 0) << relative.err.toStdString();
    EXPECT_TRUE(ByteNamedFiles::exists(inFolder)) << relative.out.toStdString();
}

TEST_F(ImportCommandTest, WrongArguments) {
    const QString track = file("track.gpx", EquatorGpx());
    // Status 2 keeps a wrong call apart from an import that failed with 1. Some of these name a
    // readable track, yet nothing may reach standard output or the log.
    const QStringList wrong[] = {{},
                                 {QStringLiteral("--nonsense"), track},
                                 {QStringLiteral("--log")},
                                 {QStringLiteral("--log"), QString(), track},
                                 {QStringLiteral("--dry-run")}};
    for (const QStringList& arguments : wrong) {
        const ProgramRun run = import(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("kalvora-import: "))) << run.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(defaultLog));
    // --help-all is in the help's own list of options.
    for (const char* option : {"--help", "--help-all"}) {
        // Asking for help is no error: it needs no file, prints to standard output and returns 0.
        const ProgramRun help = import({QString::fromLatin1(option)});
        EXPECT_EQ(help.exitCode, 0) << option;
        EXPECT_TRUE(help.out.contains(QStringLiteral("[options] FILE..."))) << option;
        EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
    }
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActivityFiles.h"
#include "FitEncoder.h"

#include "importer/LogImport.h"
#include "logformat/LineScanner.h"
#include "logformat/LogLine.h"
#include "support/HeapInUse.h"
#include "support/NonRegularFiles.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using importer::Activity;
using importer::PlanLogImport;
using settings::LogSettings;
using namespace testsupport;

Activity run(const char* isoStart, double seconds, double km) {
    return {QDateTime::fromString(QString::fromLatin1(isoStart), Qt::ISODate), seconds, km, {}};
}

QByteArray lineOf(const LogSettings& log, const Activity& activity) {
    return logformat::FormatLogLine(log, activity.seconds, activity.kilometres,
                                    importer::ActivityDate(activity));
}

// A log held in memory, its lines handed over one by one as a scan of the file would.
importer::LogReader logOf(const QByteArray& bytes) {
    return [bytes](const logformat::LineHandler& onLine) -> std::optional<QString> {
        for (const QByteArray& line : bytes.split('\n'))
            onLine(std::string_view(line.constData(), std::size_t(line.size())));
        return std::nullopt;
    };
}

TEST(LogImport, LinesInDateOrderWrittenByTheLogsLineWriter) {
    const LogSettings log;
    const Activity late = run("2024-03-05T18:00:00Z", 1500, 5.2);
    const Activity early = run("2024-03-01T07:00:00Z", 3000, 10);
    const importer::LogImportPlan plan = PlanLogImport(log, logOf({}), {late, early});
    EXPECT_EQ(plan.added, 2);
    EXPECT_EQ(plan.lines, lineOf(log, early) + lineOf(log, late));
    EXPECT_TRUE(plan.lines.startsWith("01-Mar-24\t50:00\t 10.00 km\t")) << plan.lines.toStdString();
}

// The same date, time and distance as a line of the log (whatever its comment became) or as
// an earlier activity of the batch is left out; a line of other columns does not count.
TEST(LogImport, ActivitiesAlreadyInTheLogAreSkipped) {
    LogSettings log;
    const Activity known = run("2024-03-01T07:00:00Z", 3000, 10);
    const Activity fresh = run("2024-03-02T07:00:00Z", 3000, 10);
    QByteArray existing = lineOf(log, known);
    existing.replace(logformat::CommentPlaceholder.toUtf8(), "felt good\tsunny");
    existing += "02-Mar-24\t50:00\r\n"; // fewer columns: not the same line
    const importer::LogImportPlan plan = PlanLogImport(log, logOf(existing), {fresh, known, fresh});
    EXPECT_EQ(plan.added, 1);
    EXPECT_EQ(plan.alreadyInLog, 2);
    EXPECT_EQ(plan.lines, lineOf(log, fresh));
    using importer::ActivityFate;
    EXPECT_EQ(plan.fates,
              (QList<ActivityFate>{ActivityFate::Added, ActivityFate::AlreadyInLog, ActivityFate::Repeated}));

    log.flags = {0, 1, 1, 0, 0, 0, 0, 0, 1}; // time and distance only: the date cannot tell them apart
    EXPECT_EQ(PlanLogImport(log, logOf(lineOf(log, known)), {fresh}).alreadyInLog, 1);
}

TEST(LogImport, UndatedActivitiesAreLeftOut) {
    const importer::LogImportPlan plan =
        PlanLogImport(LogSettings(), logOf({}), {Activity{QDateTime(), 100, 1, {}}});
    EXPECT_EQ(plan.added, 0);
    EXPECT_EQ(plan.undated, 1);
    EXPECT_EQ(plan.fates, QList<importer::ActivityFate>{importer::ActivityFate::Undated});
}

// A long log streams past: what is held while it is read is the batch's own lines, not the
// log's, and a run anywhere in it is still found.
TEST(LogImport, ALongLogIsComparedInFlatMemory) {
    TempDriveRoot root;
    const QString path = root.root() + QStringLiteral("/RUNLOG.TXT");
    const LogSettings log;
    const Activity known = run("2004-01-01T07:00:00Z", 1500, 3);
    const Activity fresh = run("2024-06-01T07:00:00Z", 1500, 3);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray block;
        for (int i = 0; i < 300000; ++i) {
            block +=
                logformat::FormatLogLine(log, 1500 + i % 900, 3 + i % 17, QDate(2004, 1, 1).addDays(i / 42));
            if (block.size() > (1 << 20)) {
                file.write(block);
                block.clear();
            }
        }
        file.write(block);
    }
    testsupport::HeapPeak heap;
    int lines = 0;
    const importer::LogReader sampled = [&](const logformat::LineHandler& onLine) {
        return logformat::ScanLines(path, nullptr, [&](std::string_view line) {
            onLine(line);
            if (++lines % 1000 == 0)
                heap.sample();
        });
    };
    const importer::LogImportPlan plan = PlanLogImport(log, sampled, {fresh, known});
    EXPECT_EQ(lines, 300000);
    EXPECT_EQ(plan.fates, (QList<importer::ActivityFate>{importer::ActivityFate::Added,
                                                         importer::ActivityFate::AlreadyInLog}));
    EXPECT_LT(heap.growth(), 2u << 20) << "bytes held while reading"; // the log is 30 MB
}

class ImportFilesTest : public ::testing::Test {
protected:
    TempDriveRoot root;
    QString folder = root.root() + QStringLiteral("/export");
    QString logPath = root.driveC() + QStringLiteral("/KALVORA/RUNLOG.TXT");
    QStringList files;

    void SetUp() override {
        QDir().mkpath(folder);
        FitEncoder fit;
        fit.define(0, 18, {2, 7, 9});
        fit.data(0, {FitSeconds("2024-07-01T06:00:00Z"), 1834500, 512345});
        const QList<std::pair<const char*, QByteArray>> made = {
            {"b.fit", fit.file()}, {"a.gpx", EquatorGpx()}, {"broken.tcx", "<TrainingCenterDatabase>"}};
        for (const auto& [name, bytes] : made) {
            writeAll(folder + QLatin1Char('/') + QLatin1String(name), bytes);
            files << folder + QLatin1Char('/') + QLatin1String(name);
        }
    }
};

TEST_F(ImportFilesTest, SecondImportAppendsNothing) {
    const LogSettings log;
    int calls = 0;
    const auto count = [&calls](int) { return ++calls > 0; };
    const importer::LogImportOutcome first = importer::ImportRunsIntoLog(log, logPath, files, count);
    EXPECT_EQ(calls, 4); // before each file and once at the end
    EXPECT_EQ(first.plan.added, 2);
    ASSERT_EQ(first.unreadable().size(), 1);
    EXPECT_TRUE(
        first.unreadable().front().startsWith(QLatin1String("broken.tcx: It is not well-formed XML")));
    const QByteArray once = readAll(logPath);
    EXPECT_TRUE(once.startsWith("01-May-24\t1:40.0\t 11.13 km\t"))
        << once.toStdString(); // the GPX run is earlier
    EXPECT_EQ(once.count('\n'), 2);

    ASSERT_EQ(first.files.size(), 3);
    EXPECT_EQ(first.files[0].hostPath, files[0]);
    EXPECT_EQ(first.files[0].fates, QList<importer::ActivityFate>{importer::ActivityFate::Added});
    EXPECT_TRUE(first.files[2].fates.isEmpty());
    EXPECT_TRUE(first.files[2].error.startsWith(QLatin1String("It is not well-formed XML")));

    const importer::LogImportOutcome second = importer::ImportRunsIntoLog(log, logPath, files, {});
    EXPECT_EQ(second.files[1].fates, QList<importer::ActivityFate>{importer::ActivityFate::AlreadyInLog});
    EXPECT_EQ(second.plan.added, 0);
    EXPECT_EQ(second.plan.alreadyInLog, 2);
    EXPECT_EQ(readAll(logPath), once);
    const platform::Message summary = importer::ImportSummaryMessage(second, log.fullPath());
    EXPECT_TRUE(
        summary.text.startsWith(QLatin1String("0 run(s) added to C:\\KALVORA\\RUNLOG.TXT.\n\r"
                                              "2 run(s) already in the log (or twice among the files).\n\r"
                                              "1 file(s) gave no run:\n\rbroken.tcx: ")))
        << summary.text.toStdString();
}

// An editor that saves the log as UTF-8 may put a BOM before its first line: that line's run is
// still in the log.
TEST_F(ImportFilesTest, ALogSavedWithABomStillHoldsItsFirstRun) {
    const LogSettings log;
    ASSERT_EQ(importer::ImportRunsIntoLog(log, logPath, files, {}).plan.added, 2);
    const QByteArray saved = "\xEF\xBB\xBF" + readAll(logPath);
    writeAll(logPath, saved);
    const importer::LogImportOutcome again = importer::ImportRunsIntoLog(log, logPath, files, {});
    EXPECT_EQ(again.plan.added, 0);
    EXPECT_EQ(readAll(logPath), saved);
}

// A ride among the runs stays out of the log unless asked for, and the summary names it.
TEST_F(ImportFilesTest, OtherSportsAreLeftOutUnlessAskedFor) {
    FitEncoder ride;
    ride.defineWithBytes(0, 18, {2, 7, 9}, {5});
    ride.data(0, {FitSeconds("2024-07-05T06:00:00Z"), 3600000, 3000000, 2});
    writeAll(folder + QStringLiteral("/ride.fit"), ride.file());
    files.prepend(folder + QStringLiteral("/ride.fit"));

    const importer::LogImportOutcome skipped = importer::ImportRunsIntoLog(LogSettings(), logPath, files, {});
    EXPECT_EQ(skipped.plan.added, 2);
    EXPECT_EQ(skipped.otherSports(), QStringList{QStringLiteral("ride.fit: cycling, 2024-07-05")});
    EXPECT_EQ(skipped.files.front().otherSports, QStringList{QStringLiteral("cycling, 2024-07-05")});
    EXPECT_TRUE(skipped.files.front().fates.isEmpty());
    EXPECT_TRUE(
        importer::ImportSummaryMessage(skipped, QStringLiteral("C:\\L.TXT"))
            .text.startsWith(QLatin1String("2 run(s) added to C:\\L.TXT.\n\r"
                                           "1 session(s) of other sports left out:\n\r"
                                           "ride.fit: cycling, 2024-07-05\n\r1 file(s) gave no run:")));

    const importer::LogImportOutcome asked =
        importer::ImportRunsIntoLog(LogSettings(), logPath, files, {}, importer::OtherSports::Import);
    EXPECT_EQ(asked.plan.added, 1);
    EXPECT_EQ(asked.plan.alreadyInLog, 2);
    EXPECT_TRUE(asked.otherSports().isEmpty());
}

// Whatever ends the log's lines (CR LF, LF, a lone CR, none after the last), a run it holds is
// known.
TEST_F(ImportFilesTest, EveryLineBreakOfTheLogIsALineBreak) {
    const importer::LogImportOutcome first = importer::PlanImportOfFiles(LogSettings(), logPath, files, {});
    ASSERT_EQ(first.plan.added, 2);
    const QList<QByteArray> lines = first.plan.lines.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    const struct {
        const char* between;
        const char* last;
    } logs[] = {{"\r\n", "\r\n"}, {"\n", "\n"}, {"\r", "\r"}, {"\r\n", ""}};
    for (const auto& breaks : logs) {
        SCOPED_TRACE(QByteArray(breaks.between).toHex().toStdString() + " " + breaks.last);
        writeAll(logPath, "an older note" + QByteArray(breaks.between) + lines[0].trimmed() + breaks.between +
                              lines[1].trimmed() + breaks.last);
        const importer::LogImportOutcome again =
            importer::PlanImportOfFiles(LogSettings(), logPath, files, {});
        EXPECT_EQ(again.plan.added, 0);
        EXPECT_EQ(again.plan.alreadyInLog, 2);
    }
}

TEST_F(ImportFilesTest, APlanWritesNothing) {
    const importer::LogImportOutcome planned = importer::PlanImportOfFiles(LogSettings(), logPath, files, {});
    EXPECT_EQ(planned.plan.added, 2);
    EXPECT_FALSE(QFileInfo::exists(logPath));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(logPath).path()));
}

TEST_F(ImportFilesTest, CancelLeavesTheLogAsItWas) {
    writeAll(logPath, "earlier line\r\n");
    const importer::LogImportOutcome outcome =
        importer::ImportRunsIntoLog(LogSettings(), logPath, files, [](int read) { return read < 2; });
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(readAll(logPath), QByteArray("earlier line\r\n"));
    EXPECT_TRUE(importer::ImportSummaryMessage(outcome, QStringLiteral("C:\\L.TXT"))
                    .text.contains(QLatin1String("cancelled")));
}

// The log is read before anything goes in: in the log's place a FIFO (whose open would wait for
// a writer for ever), a device (which never ends) or a folder is refused at once, and the
// summary says why.
TEST_F(ImportFilesTest, ALogThatIsNoRegularFileIsRefusedAtOnce) {
    const QList<NonRegularFile> logs = MakeNonRegularFiles(root.driveC(), QStringLiteral(".TXT"));
    ASSERT_FALSE(logs.isEmpty());
    for (const auto& [log, reason] : logs) {
        SCOPED_TRACE(log.toStdString());
        const auto outcome = CallOnFifo(
            logs.front().path, [&] { return importer::ImportRunsIntoLog(LogSettings(), log, files, {}); });
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->appendFailure, reason);
        EXPECT_EQ(outcome->plan.added, 0);
        const QString summary = importer::ImportSummaryMessage(*outcome, QStringLiteral("C:\\L.TXT")).text;
        EXPECT_TRUE(summary.startsWith(QStringLiteral("Nothing was added to C:\\L.TXT:\n\r") + reason))
            << summary.toStdString();
    }
}

} // namespace

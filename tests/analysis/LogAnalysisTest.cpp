// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/CsvExport.h"
#include "analysis/FatigueFit.h"
#include "analysis/LoggedRuns.h"
#include "analysis/RunTotals.h"
#include "logformat/LogLine.h"
#include "pace/TimeText.h"
#include "support/HeapInUse.h"
#include "support/TempDriveRoot.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace analysis;

// Checks the log analysis without any window: reading log lines back into runs, summing them per
// period, fitting the fatigue correction and writing CSV. Most input lines come from the log's own
// formatter, so a change of the log format that the reader does not follow shows up here. Totals
// and fit are accumulators fed one run at a time and asked for their result at the end; the small
// helpers wrap that for tests that have their runs in a vector.
std::string line(double seconds, double km, const QDate& date) {
    return logformat::FormatLogLine(settings::LogSettings(), seconds, km, date).toStdString();
}

// The log's own lines read back; lines of other shapes are not runs.
TEST(LoggedRuns, LinesTheLogWritesReadBack) {
    const std::optional<LoggedRun> run = ReadLoggedRun(line(1618.38, 10, QDate(1995, 12, 20)));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->date, QDate(1995, 12, 20));
    EXPECT_EQ(run->seconds, 26 * 60 + 58); // the log writes whole seconds here
    EXPECT_DOUBLE_EQ(run->kilometres, 10);

    const std::optional<LoggedRun> short_ = ReadLoggedRun(line(150, 0.75, QDate(2024, 1, 2)));
    ASSERT_TRUE(short_);
    EXPECT_DOUBLE_EQ(short_->kilometres, 0.75); // written "750 m"
    EXPECT_EQ(short_->date, QDate(2024, 1, 2));

    // The third sample has a date but no time or distance; the last three are complete except for
    // one bad field each: day 32, an unknown month, a distance that is no number.
    for (const char* other : {"", "notes about shoes", "20-Dec-95\t \r\n", "32-Dec-95\t26:58\t 10.00 km\t x",
                              "20-Foo-95\t26:58\t 10.00 km\t x", "20-Dec-95\t26:58\tfar\t x"})
        EXPECT_FALSE(ReadLoggedRun(other)) << other;
}

// Whatever distance the settings write first, field 3 is read in its own unit; a field 3 that
// holds no distance (a pace or a speed, when the log writes neither distance) is no run.
TEST(LoggedRuns, TheDistanceInTheUnitTheLogWroteIt) {
    using settings::LogColumn;
    // Starts from the default settings and switches off the given columns, which moves the later
    // ones forward in the line.
    const auto without = [](std::initializer_list<LogColumn> columns) {
        settings::LogSettings log;
        for (const LogColumn column : columns)
            log.setFlag(column, 0);
        return log;
    };
    // With these three off, the mile distance follows the time and becomes field 3. Switching off
    // only the distance puts the pace there, and dropping the pace too puts the speed there.
    const std::initializer_list<LogColumn> noKm = {LogColumn::DistanceKm, LogColumn::PaceKm,
                                                   LogColumn::SpeedKmh};
    const struct {
        const char* what;
        settings::LogSettings log;
        double kilometres;
        std::optional<double> read; // within the precision the log writes
    } rows[] = {
        {"kilometres", {}, 10, 10},
        {"metres", {}, 0.75, 0.75},
        {"miles", without(noKm), 10, 10},
        {"yards", without(noKm), 0.75, 0.75},
        {"a pace in its place", without({LogColumn::DistanceKm}), 10, std::nullopt},
        {"a speed in its place", without({LogColumn::DistanceKm, LogColumn::PaceKm}), 10, std::nullopt},
    };
    for (const auto& row : rows) {
        const std::string text =
            logformat::FormatLogLine(row.log, 3000, row.kilometres, QDate(2024, 5, 1)).toStdString();
        // The inner parentheses are needed: they build a std::string first, while row.what + ": "
        // would add two char pointers.
        SCOPED_TRACE(row.what + (": " + text));
        const std::optional<LoggedRun> run = ReadLoggedRun(text);
        // Must be an ASSERT: once both sides agree, a run that was read guarantees that row.read
        // can be dereferenced below.
        ASSERT_EQ(run.has_value(), row.read.has_value());
        if (run)
            EXPECT_NEAR(run->kilometres, *row.read, 0.01 * pace::KmPerMile);
    }
    // A line typed by hand may give a bare number: kilometres.
    EXPECT_DOUBLE_EQ(ReadLoggedRun("20-Dec-95\t26:58\t10\tx").value().kilometres, 10);
}

std::vector<PeriodTotal> sumByPeriod(const std::vector<LoggedRun>& runs, Period period) {
    RunTotals totals;
    for (const LoggedRun& run : runs)
        totals.add(run);
    return totals.byPeriod(period);
}

// Gives an empty optional when the runs do not determine a fit, such as a single run or runs of
// one distance only.
std::optional<FatigueFit> fitOf(const std::vector<LoggedRun>& runs) {
    FatigueSums sums;
    for (const LoggedRun& run : runs)
        sums.add(run);
    return sums.fit();
}

// Totals and the fit of a long log hold what its periods need, never its runs or lines: the
// heap stays flat while 300,000 runs over 20 years are read.
TEST(RunTotals, ALongLogIsSummedInFlatMemory) {
    testsupport::TempDriveRoot root;
    const QString path = root.root() + QStringLiteral("/RUNLOG.TXT");
    {
        // The file lives in its own block so that it is flushed and closed, and the buffer freed,
        // before the scan and its heap measurement begin.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray block;
        for (int i = 0; i < 300000; ++i) {
            // 42 runs a day: the last index gives day 299999 / 42 = 7142, in July 2023, so the
            // dates touch the 20 calendar years 2004 to 2023 that are checked below.
            block += logformat::FormatLogLine(settings::LogSettings(), 1500 + i % 900, 3 + i % 17,
                                              QDate(2004, 1, 1).addDays(i / 42));
            // Written out in pieces of about 1 MiB; what is left after the loop needs the extra
            // write, or the last runs would be lost.
            if (block.size() > (1 << 20)) {
                file.write(block);
                block.clear();
            }
        }
        file.write(block);
    }
    RunTotals totals;
    FatigueSums sums;
    testsupport::HeapPeak heap;
    const std::optional<QString> failure = ScanLoggedRuns(path, [&](const LoggedRun& run) {
        totals.add(run);
        sums.add(run);
        // Sampled inside the callback, 300 times over the scan, because memory held only while
        // reading would no longer show afterwards.
        if (sums.count() % 1000 == 0)
            heap.sample();
    });
    ASSERT_FALSE(failure);
    EXPECT_EQ(totals.runCount(), 300000u);
    EXPECT_EQ(totals.byPeriod(Period::Year).size(), 20u);
    // A date and two doubles take 24 bytes, so 300,000 stored runs would come to 7.2 MB, well over
    // this limit of 2 MiB.
    EXPECT_LT(heap.growth(), 2u << 20) << "bytes held while reading"; // the runs alone are 7 MB
}

TEST(RunTotals, WeeksMonthsAndYears) {
    // The earliest run comes last on purpose of the check: the periods must come out in date
    // order, whatever order the runs were added in.
    const std::vector<LoggedRun> runs = {{QDate(2024, 1, 1), 1800, 5},   // Monday, week 1
                                         {QDate(2024, 1, 7), 3600, 10},  // Sunday, week 1
                                         {QDate(2024, 1, 8), 1500, 5},   // week 2
                                         {QDate(2023, 12, 31), 600, 2}}; // Sunday of 2023-W52
    const std::vector<PeriodTotal> weeks = sumByPeriod(runs, Period::Week);
    ASSERT_EQ(weeks.size(), 3u);
    EXPECT_EQ(weeks[0].label, QStringLiteral("2023-W52"));
    EXPECT_EQ(weeks[1].label, QStringLiteral("2024-W01"));
    EXPECT_EQ(weeks[1].count, 2);
    EXPECT_DOUBLE_EQ(weeks[1].kilometres, 15);
    EXPECT_DOUBLE_EQ(AveragePace(weeks[1]), 360); // 5400 s over 15 km, not the mean of the paces
    const std::vector<PeriodTotal> months = sumByPeriod(runs, Period::Month);
    ASSERT_EQ(months.size(), 2u);
    EXPECT_EQ(months[1].label, QStringLiteral("2024-01"));
    EXPECT_EQ(months[1].count, 3);
    const std::vector<PeriodTotal> years = sumByPeriod(runs, Period::Year);
    ASSERT_EQ(years.size(), 2u);
    EXPECT_EQ(years[0].label, QStringLiteral("2023"));
    // All three runs of 2024: 1800 + 3600 + 1500 s.
    EXPECT_DOUBLE_EQ(years[1].seconds, 6900);
}

// Runs made by the realistic model with g = 6 % give back 6 %, without spread; noise shows
// as a spread.
TEST(FatigueFit, FitsTheRealisticModelsCorrection) {
    // The exponent that makes a doubled distance take 2 * 1.06 times as long: 5 km in 1200 s gives
    // 10 km in 1200 * 2.12 = 2544 s.
    const double b = 1 + std::log2(1.06);
    std::vector<LoggedRun> runs;
    for (const double km : {3.0, 5.0, 10.0, 21.0975})
        runs.push_back({QDate(2024, 1, 1), 1200 * std::pow(km / 5, b), km});
    const std::optional<FatigueFit> fit = fitOf(runs);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->g, 0.06, 1e-12);
    EXPECT_EQ(fit->count, 4);
    ASSERT_TRUE(fit->spread);
    EXPECT_NEAR(*fit->spread, 0, 1e-9);

    // Slowing only the 5 km run, from 1200 to 1236 s, takes it off the common curve, so the fit
    // can no longer pass through every run.
    runs[1].seconds *= 1.03;
    const std::optional<FatigueFit> noisy = fitOf(runs);
    ASSERT_TRUE(noisy && noisy->spread);
    EXPECT_GT(*noisy->spread, 0.001);

    // A fit needs two different distances to give a slope. Two such runs are always met exactly,
    // which leaves nothing to measure a spread from, so the fit exists but its spread is empty.
    EXPECT_FALSE(fitOf({runs[0]}));
    EXPECT_FALSE(fitOf({runs[0], {QDate(2024, 2, 1), 1300, 3.0}})); // one distance only
    EXPECT_FALSE(fitOf({runs[0], runs[1]})->spread);                // two runs: no spread
}

TEST(CsvExport, FieldsAreQuotedAsRfc4180Says) {
    EXPECT_EQ(CsvField("plain"), QByteArray("plain"));
    EXPECT_EQ(CsvField("a,b"), QByteArray("\"a,b\""));
    EXPECT_EQ(CsvField("say \"hi\""), QByteArray("\"say \"\"hi\"\"\""));
    // A line break is kept as it is inside the quotes, so one CSV row may span several lines of
    // the file.
    EXPECT_EQ(CsvField("two\r\nlines"), QByteArray("\"two\r\nlines\""));
    EXPECT_EQ(CsvField(" 10.00 km"), QByteArray(" 10.00 km")); // blanks are part of the field
    EXPECT_EQ(CsvRow({"", "x"}), QByteArray(",x\r\n"));
}

TEST(CsvExport, ListingLinesBecomeRowsUnderTheColumnNames) {
    const QStringList header = {"Date", "Run Time", "Run Distance", "Comment"};
    // Covers the uneven cases: a blank line gives no row, a TAB beyond the last column stays in
    // the last field, and a line with too few fields is filled up with empty ones.
    const std::vector<std::string> lines = {"20-Dec-95\t26:58\t 10.00 km\tfelt good, \"fast\"\r\n", "\r\n",
                                            "21-Dec-95\t30:00\t 10.00 km\ttab\there\r\n", "only one"};
    EXPECT_EQ(CsvOfLines(header, lines),
              QByteArray("Date,Run Time,Run Distance,Comment\r\n"
                         "20-Dec-95,26:58, 10.00 km,\"felt good, \"\"fast\"\"\"\r\n"
                         "21-Dec-95,30:00, 10.00 km,tab\there\r\n"
                         "only one,,,\r\n"));
    EXPECT_EQ(SearchColumnNames(4), QStringList({"Date", "Run Time", "Run Distance", "Column 4"}));
    EXPECT_EQ(SearchColumnNames(17).back(), QStringLiteral("Column 17"));
}

// The log's own lines as plain numbers, whatever columns the log writes; the texts stay only
// where a line gives no number.
TEST(CsvExport, TheLogAsNumbersASpreadsheetReads) {
    EXPECT_EQ(LogCsvColumns(),
              QStringList({"Date", "Duration (s)", "Duration (h:mm:ss)", "Distance (km)", "Distance (mi)",
                           "Pace (s/km)", "Pace (s/mi)", "Speed (km/h)", "Speed (mph)", "Comment"}));
    const QByteArray header = "Date,Duration (s),Duration (h:mm:ss),Distance (km),Distance (mi),Pace (s/km),"
                              "Pace (s/mi),Speed (km/h),Speed (mph),Comment\r\n";
    settings::LogSettings everything;
    settings::LogSettings milesOnly;
    // Leaves the date, the time, the mile distance and the comment, so the distance in field 3 is
    // in miles and the kilometre columns have to be converted from it.
    milesOnly.flags = {1, 1, 0, 0, 0, 1, 0, 0, 1};
    struct Row {
        const char* what;
        // Held by reference, so the two settings objects must be declared before the table and
        // outlive it.
        const settings::LogSettings& log;
        std::string line;
        const char* row;
    };
    // The numbers follow from time and distance: 3725 s over 10 km is 372.5 s/km and 36000 / 3725
    // = 9.66 km/h. Where the distance cannot be read, date and time are still converted, while
    // "far" and "(?)" are passed on as text under their own columns.
    const Row rows[] = {
        {"every column", everything, line(3725, 10, QDate(1995, 12, 20)),
         "1995-12-20,3725,1:02:05,10,6.214,372.5,599.5,9.66,6.01,"
         "Edit this line and add your own comments here!\r\n"},
        {"seconds and metres", everything, line(56.9, 0.158, QDate(2024, 7, 1)),
         "2024-07-01,56.9,0:00:56.90,0.158,0.098,360.1,579.6,10,6.21,"
         "Edit this line and add your own comments here!\r\n"},
        {"miles only", milesOnly,
         logformat::FormatLogLine(milesOnly, 3600, 10 * pace::KmPerMile, QDate(2024, 2, 29)).toStdString(),
         "2024-02-29,3600,1:00:00,16.093,10,223.7,360,16.09,10,Edit this line and add your own comments "
         "here!\r\n"},
        {"a note", everything, "felt ill, no run\r\n", "\"felt ill, no run\",,,,,,,,,\r\n"},
        {"a comment with TABs and quotes", everything,
         "20-Dec-95\t26:58\t 10.00 km\t(2:42 /km)\t( 22.25 kph)\t 6.21 mi\t(4:20 /mi)\t( 13.83 mph)\tsaid "
         "\"go\"\there",
         "1995-12-20,1618,0:26:58,10,6.214,161.8,260.4,22.25,13.83,\"said \"\"go\"\"\there\"\r\n"},
        {"an unreadable distance", everything, "20-Dec-95\t26:58\tfar\t(?)\t\t\t\t\tlost",
         "1995-12-20,1618,0:26:58,far,,(?),,,,lost\r\n"},
    };
    for (const Row& row : rows) {
        LogCsv csv(row.log);
        csv.addLine(row.line);
        // A blank line must add nothing: the expected bytes are the header and exactly one row.
        csv.addLine("\r\n");
        EXPECT_EQ(csv.bytes().toStdString(), (header + row.row).toStdString()) << row.what;
    }
}

} // namespace

#include "analysis/CsvExport.h"
#include "analysis/FatigueFit.h"
#include "analysis/LoggedRuns.h"
#include "analysis/RunTotals.h"
#include "logformat/LogLine.h"
#include "support/TempDriveRoot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace analysis;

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

    for (const char* other : {"", "notes about shoes", "20-Dec-95\t \r\n", "32-Dec-95\t26:58\t 10.00 km\t x",
                              "20-Foo-95\t26:58\t 10.00 km\t x", "20-Dec-95\t26:58\tfar\t x"})
        EXPECT_FALSE(ReadLoggedRun(other)) << other;
}

TEST(RunTotals, WeeksMonthsAndYears) {
    const std::vector<LoggedRun> runs = {{QDate(2024, 1, 1), 1800, 5},   // Monday, week 1
                                         {QDate(2024, 1, 7), 3600, 10},  // Sunday, week 1
                                         {QDate(2024, 1, 8), 1500, 5},   // week 2
                                         {QDate(2023, 12, 31), 600, 2}}; // Sunday of 2023-W52
    const std::vector<PeriodTotal> weeks = SumByPeriod(runs, Period::Week);
    ASSERT_EQ(weeks.size(), 3u);
    EXPECT_EQ(weeks[0].label, QStringLiteral("2023-W52"));
    EXPECT_EQ(weeks[1].label, QStringLiteral("2024-W01"));
    EXPECT_EQ(weeks[1].count, 2);
    EXPECT_DOUBLE_EQ(weeks[1].kilometres, 15);
    EXPECT_DOUBLE_EQ(AveragePace(weeks[1]), 360); // 5400 s over 15 km, not the mean of the paces
    const std::vector<PeriodTotal> months = SumByPeriod(runs, Period::Month);
    ASSERT_EQ(months.size(), 2u);
    EXPECT_EQ(months[1].label, QStringLiteral("2024-01"));
    EXPECT_EQ(months[1].count, 3);
    const std::vector<PeriodTotal> years = SumByPeriod(runs, Period::Year);
    ASSERT_EQ(years.size(), 2u);
    EXPECT_EQ(years[0].label, QStringLiteral("2023"));
    EXPECT_DOUBLE_EQ(years[1].seconds, 6900);
}

// Runs made by the realistic model with g = 6 % give back 6 %, without spread; noise shows
// as a spread.
TEST(FatigueFit, FitsTheRealisticModelsCorrection) {
    const double b = 1 + std::log2(1.06);
    std::vector<LoggedRun> runs;
    for (const double km : {3.0, 5.0, 10.0, 21.0975})
        runs.push_back({QDate(2024, 1, 1), 1200 * std::pow(km / 5, b), km});
    const std::optional<FatigueFit> fit = FitFatigue(runs);
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->g, 0.06, 1e-12);
    EXPECT_EQ(fit->count, 4);
    ASSERT_TRUE(fit->spread);
    EXPECT_NEAR(*fit->spread, 0, 1e-9);

    runs[1].seconds *= 1.03;
    const std::optional<FatigueFit> noisy = FitFatigue(runs);
    ASSERT_TRUE(noisy && noisy->spread);
    EXPECT_GT(*noisy->spread, 0.001);

    EXPECT_FALSE(FitFatigue({runs[0]}));
    EXPECT_FALSE(FitFatigue({runs[0], {QDate(2024, 2, 1), 1300, 3.0}})); // one distance only
    EXPECT_FALSE(FitFatigue({runs[0], runs[1]})->spread);                // two runs: no spread
}

TEST(CsvExport, FieldsAreQuotedAsRfc4180Says) {
    EXPECT_EQ(CsvField("plain"), QByteArray("plain"));
    EXPECT_EQ(CsvField("a,b"), QByteArray("\"a,b\""));
    EXPECT_EQ(CsvField("say \"hi\""), QByteArray("\"say \"\"hi\"\"\""));
    EXPECT_EQ(CsvField("two\r\nlines"), QByteArray("\"two\r\nlines\""));
    EXPECT_EQ(CsvField(" 10.00 km"), QByteArray(" 10.00 km")); // blanks are part of the field
    EXPECT_EQ(CsvRow({"", "x"}), QByteArray(",x\r\n"));
}

TEST(CsvExport, LogLinesBecomeRowsUnderTheColumnNames) {
    settings::LogSettings log;
    log.flags = {1, 1, 1, 0, 0, 0, 0, 0, 1};
    const QStringList header = LogColumnNames(log);
    EXPECT_EQ(header, QStringList({"Date", "Time", "Distance (km)", "Comment"}));
    const std::vector<std::string> lines = {"20-Dec-95\t26:58\t 10.00 km\tfelt good, \"fast\"\r\n", "\r\n",
                                            "21-Dec-95\t30:00\t 10.00 km\ttab\there\r\n", "only one"};
    EXPECT_EQ(CsvOfLines(header, lines),
              QByteArray("Date,Time,Distance (km),Comment\r\n"
                         "20-Dec-95,26:58, 10.00 km,\"felt good, \"\"fast\"\"\"\r\n"
                         "21-Dec-95,30:00, 10.00 km,tab\there\r\n"
                         "only one,,,\r\n"));
    EXPECT_EQ(SearchColumnNames(4), QStringList({"Date", "Run Time", "Run Distance", "Column 4"}));
    EXPECT_EQ(SearchColumnNames(17).back(), QStringLiteral("Column 17"));
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "logformat/LogLine.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <string>

namespace {

using settings::LogSettings;

// The reference run of the main window's start-up values: 26:58.38 over 10 km.
constexpr double T0 = 1618.38;
// In kilometres, with T0 in seconds. The expected columns follow from the two: 1618.38 / 10 =
// 161.838 s gives 2:41.8 per km, and 10 km in that time is 22.24 km/h.
constexpr double D0 = 10.0;
const QDate Today(1995, 12, 20);

LogSettings withFlags(std::array<int, settings::LogColumnCount> flags) {
    LogSettings log;
    log.flags = flags;
    return log;
}

// The flags stand in column order: date, time, kilometres, pace per km, km/h, miles, pace per
// mile, mph, comment. t is in seconds and d in kilometres.
struct LineCase {
    const char* what;
    std::array<int, settings::LogColumnCount> flags;
    double t;
    double d;
    const char* line;
};

// Each ticked column before the comment is followed by a tab. The comment comes last without one,
// and a single blank takes its place when it is off, so a line with nothing ticked is still "
// \r\n". Only a flag of exactly 1 ticks a column: {2, -1, 1, 2, -1, 1, 2, -1, 2} leaves just
// kilometres and miles. In the sprint row 55 s over 0.5 km is 110 s per km, shown as 1:50.0, and
// 546.8 yards round to 547.
const LineCase LineCases[] = {
    {"every column",
     {1, 1, 1, 1, 1, 1, 1, 1, 1},
     T0,
     D0,
     "20-Dec-95\t26:58\t 10.00 km\t(2:41.8 /km)\t( 22.24 kph)\t  6.21 mi\t(4:20 /mi)\t( 13.82 mph)\t"
     "Edit this line and add your own comments here!\r\n"},
    {"no column", {0, 0, 0, 0, 0, 0, 0, 0, 0}, T0, D0, " \r\n"},
    {"no comment",
     {1, 1, 1, 1, 1, 1, 1, 1, 0},
     T0,
     D0,
     "20-Dec-95\t26:58\t 10.00 km\t(2:41.8 /km)\t( 22.24 kph)\t  6.21 mi\t(4:20 /mi)\t( 13.82 mph)\t \r\n"},
    {"only the comment",
     {0, 0, 0, 0, 0, 0, 0, 0, 1},
     T0,
     D0,
     "Edit this line and add your own comments here!\r\n"},
    {"greyed (2) and -1 write nothing",
     {2, -1, 1, 2, -1, 1, 2, -1, 2},
     T0,
     D0,
     " 10.00 km\t  6.21 mi\t \r\n"},
    {"only 1 counts as ticked", {3, 0, 0, 0, 0, 0, 0, 0, -1}, T0, D0, " \r\n"},
    {"date alone", {1, 0, 0, 0, 0, 0, 0, 0, 0}, T0, D0, "20-Dec-95\t \r\n"},
    {"time alone", {0, 1, 0, 0, 0, 0, 0, 0, 0}, T0, D0, "26:58\t \r\n"},
    {"pace per km alone", {0, 0, 0, 1, 0, 0, 0, 0, 0}, T0, D0, "(2:41.8 /km)\t \r\n"},
    {"speed km/h alone", {0, 0, 0, 0, 1, 0, 0, 0, 0}, T0, D0, "( 22.24 kph)\t \r\n"},
    {"pace per mile alone", {0, 0, 0, 0, 0, 0, 1, 0, 0}, T0, D0, "(4:20 /mi)\t \r\n"},
    {"speed mph alone", {0, 0, 0, 0, 0, 0, 0, 1, 0}, T0, D0, "( 13.82 mph)\t \r\n"},
    // Short runs are written in metres and yards, and short times with " Sec".
    {"a 500 m sprint",
     {0, 1, 1, 1, 0, 1, 0, 0, 0},
     55.0,
     0.5,
     "55.0 Sec\t500 m\t(1:50.0 /km)\t547 yds\t \r\n"},
};

TEST(LogLineTest, WritesTheFlaggedColumnsInOrder) {
    for (const LineCase& row : LineCases) {
        const QByteArray line = logformat::FormatLogLine(withFlags(row.flags), row.t, row.d, Today);
        EXPECT_EQ(line.toStdString(), std::string(row.line)) << row.what;
        EXPECT_TRUE(line.endsWith("\r\n")) << row.what;
        EXPECT_EQ(line.count('\r'), 1) << row.what;
    }
}

TEST(LogLineTest, EveryFlagGivesEightTabsAndTheCommentLast) {
    const QByteArray line = logformat::FormatLogLine(LogSettings(), T0, D0, Today);
    // The CR LF is cut off first, so that the last field can be compared with the bare
    // placeholder. Nine fields mean eight tabs, and the blanks that pad a number stay in its
    // field.
    const QList<QByteArray> fields = line.chopped(2).split('\t');
    ASSERT_EQ(fields.size(), 9);
    EXPECT_EQ(fields[0], "20-Dec-95");
    EXPECT_EQ(fields[2], " 10.00 km");
    EXPECT_EQ(fields[8], logformat::CommentPlaceholder.toLatin1());
}

struct DateCase {
    QDate date;
    const char* text;
};

TEST(LogLineTest, DatesAreDayMonthAbbreviationTwoDigitYear) {
    const DateCase cases[] = {
        {QDate(1995, 12, 20), "20-Dec-95"}, {QDate(2000, 1, 5), "05-Jan-00"},
        {QDate(1999, 7, 4), "04-Jul-99"},   {QDate(2024, 2, 29), "29-Feb-24"},
        {QDate(2009, 9, 30), "30-Sep-09"},  {QDate(1996, 5, 1), "01-May-96"},
    };
    for (const DateCase& row : cases)
        EXPECT_EQ(logformat::FormatLogDate(row.date), QString::fromLatin1(row.text)) << row.text;
}

TEST(LogLineTest, DatesStayEnglishWhateverTheLocale) {
    const QLocale saved;
    // German abbreviates these months as "Dez" and "Mai", so both dates would show a formatter
    // that follows the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString december = logformat::FormatLogDate(QDate(1995, 12, 20));
    const QString may = logformat::FormatLogDate(QDate(1995, 5, 3));
    // The default locale belongs to the whole process, so it is put back before the results are
    // checked and cannot leak into later tests.
    QLocale::setDefault(saved);
    EXPECT_EQ(december, QStringLiteral("20-Dec-95"));
    EXPECT_EQ(may, QStringLiteral("03-May-95"));
}

} // namespace

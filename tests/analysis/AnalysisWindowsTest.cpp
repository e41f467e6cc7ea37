// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainFormFixture.h"

#include <QChartView>
#include <QComboBox>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

using testsupport::MainFormFixture;

// Drives the race predictor, totals and fatigue windows and the two CSV exports through the main
// window's menu, as a user would, and checks the widgets and files that result. A test writes the
// log or settings it needs first, then calls start(), then triggers the menu entry. The settings
// must be on disk by then because the program state reads the searches once, in its constructor.
// File dialogs are answered from a queue in the fixture's ui, which also records the messages
// shown.
QString logPath(const testsupport::TempDriveRoot& root) {
    return root.driveC() + QStringLiteral("/KALVORA/RUNLOG.TXT");
}

// Three runs of the realistic model with a correction of 8 % (5 km in 20:00, 10 km in
// 43:12, 20 km in 1:33:18.7), written as the log writes them, and a note line.
const QByteArray ThreeRuns =
    "02-Jan-24\t20:00\t  5.00 km\t(4:00 /km)\t( 15.00 kph)\t  3.11 mi\t(6:26 /mi)\t"
    "(  9.32 mph)\teasy\r\n"
    "notes: new shoes\r\n"
    "09-Jan-24\t43:12\t 10.00 km\t(4:19 /km)\t( 13.89 kph)\t  6.21 mi\t(6:57 /mi)\t"
    "(  8.63 mph)\tsteady, \"windy\"\r\n"
    "03-Feb-24\t1:33:18.7\t 20.00 km\t(4:40 /km)\t( 12.86 kph)\t 12.43 mi\t(7:30 /mi)\t"
    "(  7.99 mph)\tlong\r\n";

TEST_F(MainFormFixture, RacePredictorShowsEveryModelForTheGridDistances) {
    testsupport::writeAll(iniPath, "[Distance Grid]\nNumber Distance Table Entries= 2\n"
                                   "DistanceGridEntry 1=5 km|!klv!| 5|!klv!|\n"
                                   "DistanceGridEntry 2=Marathon|!klv!| 42.195|!klv!|\n");
    start();
    // The predictor needs a reference run, so its menu entry stays off until a calculation has
    // been accepted.
    EXPECT_FALSE(action("MnuPredictor")->isEnabled());
    click("Calculate");
    action("MnuPredictor")->trigger();
    auto* window = find<QDialog>("RacePredictorFrm");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Race Predictor"));
    EXPECT_EQ(find<QLabel>("PredictorRun", window)->text().toStdString(),
              "Reference run: 10.00 km in 26:58    VDOT: 82.6");
    EXPECT_EQ(find<QLabel>("PredictorDistances", window)->text().toStdString(),
              "Distances: the distance grid's entries.");
    auto* grid = find<QTableWidget>("PredictorGrid", window);
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("5 km"));
    // Column 1 keeps the pace: half of 10 km takes half of 26:58, that is 1618 s / 2 = 809 s.
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("13:29"));
    // Column 2 applies the 5 % correction: doubling the distance multiplies the time by 2 * 1.05,
    // so going from 10 km to 5 km divides it by 2.1, which gives about 770.5 s.
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("12:51"));
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("Marathon"));
    // The remaining models are only checked to give a time for the marathon; "-" stands where
    // there is no prediction.
    for (int column = 3; column < 6; ++column)
        EXPECT_NE(grid->item(1, column)->text(), QStringLiteral("-")) << column;
    click("PredictorQuit", window);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainFormFixture, RacePredictorWithoutGridEntriesPredictsTheStandardDistances) {
    start();
    click("Calculate");
    action("MnuPredictor")->trigger();
    auto* window = find<QDialog>("RacePredictorFrm");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(find<QLabel>("PredictorDistances", window)->text().toStdString(),
              "Distances: the standard race distances (the distance grid has no entries).");
    auto* grid = find<QTableWidget>("PredictorGrid", window);
    // The order counts: row 2 must be the 10 km, which is the distance of the reference run here
    // and the row the next test reads too.
    const QStringList standard = {"1500 m", "5 km", "10 km", "Half Marathon", "Marathon"};
    ASSERT_EQ(grid->rowCount(), standard.size());
    for (int row = 0; row < grid->rowCount(); ++row) {
        EXPECT_EQ(grid->item(row, 0)->text(), standard[row]);
        EXPECT_NE(grid->item(row, 1)->text(), QStringLiteral("-"));
    }
    EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("26:58")); // the reference run's own 10 km
}

// Left open, the window follows the main window's run: a new calculation refills it.
TEST_F(MainFormFixture, AnOpenRacePredictorFollowsEachNewCalculation) {
    start();
    click("Calculate");
    action("MnuPredictor")->trigger();
    auto* window = find<QDialog>("RacePredictorFrm");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isModal()) << "the main window must stay usable beside it";
    setText("TimeRun", QStringLiteral("50:00"));
    click("Calculate");
    EXPECT_EQ(find<QLabel>("PredictorRun", window)->text().toStdString(),
              "Reference run: 10.00 km in 50:00    VDOT: 40.0");
    // No grid entries are set, so the standard distances are listed and row 2 is the 10 km, whose
    // prediction has to equal the new reference time.
    EXPECT_EQ(find<QTableWidget>("PredictorGrid", window)->item(2, 1)->text(), QStringLiteral("50:00"));

    click("PredictorQuit", window);
    setText("TimeRun", QStringLiteral("40:00"));
    click("Calculate"); // hidden, it is refilled at its next opening
    action("MnuPredictor")->trigger();
    EXPECT_EQ(find<QLabel>("PredictorRun", window)->text().toStdString(),
              "Reference run: 10.00 km in 40:00    VDOT: 51.9");
}

TEST_F(MainFormFixture, TotalsSumTheLogPerMonthAndWeek) {
    testsupport::writeAll(logPath(root), ThreeRuns);
    start();
    whileOpen("MnuTotals", "TotalsFrm", [this](QDialog& window) {
        // The file holds four lines but three runs: the note line is not counted.
        EXPECT_EQ(find<QLabel>("TotalsSource", &window)->text(),
                  QStringLiteral("C:\\KALVORA\\RUNLOG.TXT: 3 run(s)"));
        auto* grid = find<QTableWidget>("TotalsGrid", &window);
        ASSERT_EQ(grid->rowCount(), 2);
        // The two January runs: 5 + 10 km, 1200 + 2592 = 3792 s = 1:03:12, and 3792 / 15 = 252.8 s
        // per km, shown as 4:13. The 20 km of 3 February makes the second row.
        const QStringList january = {"2024-01", "2", "15.00 km", "1:03:12", "4:13 /km"};
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(grid->item(0, column)->text(), january[column]) << column;
        // Index 0 groups by week. The runs fall in weeks 1, 2 and 5 of 2024, and three rows are
        // expected, so weeks without a run get none.
        find<QComboBox>("TotalsPeriod", &window)->setCurrentIndex(0);
        EXPECT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("2024-W01"));
        EXPECT_EQ(find<QChartView>("TotalsChart", &window)->chart()->series().size(), 1);
    });
}

TEST_F(MainFormFixture, FatigueFactorIsFittedAndBecomesThePaceCorrection) {
    testsupport::writeAll(logPath(root), ThreeRuns);
    start();
    whileOpen("MnuFatigue", "FatigueFrm", [this](QDialog& window) {
        // Each doubling in the log multiplies the time by 2.16 = 2 * 1.08 (1200 s, 2592 s, 5598.7
        // s), so the fit must come out at 8 %.
        const QString result = find<QLabel>("FatigueResult", &window)->text();
        EXPECT_TRUE(result.contains(QLatin1String("Correction per doubling of the distance: 8.00%")))
            << result.toStdString();
        EXPECT_TRUE(result.contains(QLatin1String("Runs used: 3"))) << result.toStdString();
        // Taking over the correction also closes the window; the value is then looked for in the
        // main window's box.
        click("FatigueUse", &window);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(text("DistCor"), QStringLiteral("8.00%"));
}

// A source that cannot be read (here a search of a log that is gone) takes back the fit of
// the source chosen before it: the correction on offer is never another source's.
TEST_F(MainFormFixture, AnUnreadableFatigueSourceOffersNoCorrection) {
    testsupport::writeAll(logPath(root), ThreeRuns);
    testsupport::writeAll(iniPath, "[Searches]\nNumber Defined Searches= 1\n"
                                   "SearchEntry 1=Gone|!klv!|C:\\KALVORA|!klv!|GONE.TXT|!klv!|easy|!klv!|"
                                   " 0|!klv!|-1|!klv!| 0|!klv!|-1|!klv!| 0|!klv!|\n");
    start();
    whileOpen("MnuFatigue", "FatigueFrm", [this](QDialog& window) {
        auto* use = find<QPushButton>("FatigueUse", &window);
        // The log is the source at opening and its three runs give a fit, so there is a correction
        // on offer that the next step has to withdraw.
        ASSERT_TRUE(use->isEnabled());
        // A key press counts as a choice by the user, so the combo box emits activated as well as
        // currentIndexChanged; setCurrentIndex would emit only the latter. One step down reaches
        // the search "Gone", whose GONE.TXT this test does not write.
        QTest::keyClick(find<QComboBox>("FatigueSource", &window), Qt::Key_Down);
        ASSERT_EQ(ui.messages().size(), 1);
        const QString result = find<QLabel>("FatigueResult", &window)->text();
        EXPECT_FALSE(result.contains(QLatin1String("8.00%"))) << result.toStdString();
        EXPECT_TRUE(result.startsWith(QLatin1String("Gone: "))) << result.toStdString();
        EXPECT_FALSE(use->isEnabled());
        // A click on the disabled button must do nothing, so the correction box still shows its
        // initial 5% below.
        click("FatigueUse", &window);
    });
    EXPECT_EQ(text("DistCor"), QStringLiteral("5%"));
}

TEST_F(MainFormFixture, ExportLogWritesCsv) {
    testsupport::writeAll(logPath(root), ThreeRuns);
    start();
    // The answer has to be queued before the menu entry is triggered, since the save dialog is
    // asked for during that call.
    ui.queueSaveFile(platform::SaveFileAnswer{QStringLiteral("RUNS.CSV"), QStringLiteral("C:\\EXPORT")});
    action("MnuExportLog")->trigger();
    ASSERT_EQ(ui.saveRequests().size(), 1);
    EXPECT_EQ(ui.saveRequests().front().initialName, QStringLiteral("RUNLOG.CSV"));
    EXPECT_TRUE(ui.messages().isEmpty());
    const QByteArray csv = testsupport::readAll(root.driveC() + QStringLiteral("/EXPORT/RUNS.CSV"));
    // Paces and speeds are worked out from time and distance, not copied: 2592 s over 10 km gives
    // 259.2 s/km where the log's own text says 4:19. The note line stays whole in the first field,
    // with nine commas to fill the ten columns, and the comment holding a comma and quotes is
    // quoted with its quotes doubled.
    EXPECT_EQ(csv.toStdString(),
              "Date,Duration (s),Duration (h:mm:ss),Distance (km),Distance (mi),Pace (s/km),Pace (s/mi),"
              "Speed (km/h),Speed (mph),Comment\r\n"
              "2024-01-02,1200,0:20:00,5,3.107,240,386.2,15,9.32,easy\r\n"
              "notes: new shoes,,,,,,,,,\r\n"
              "2024-01-09,2592,0:43:12,10,6.214,259.2,417.1,13.89,8.63,\"steady, \"\"windy\"\"\"\r\n"
              "2024-02-03,5598.7,1:33:18.70,20,12.427,279.9,450.5,12.86,7.99,long\r\n");
}

TEST_F(MainFormFixture, ExportSearchListingWritesItsColumns) {
    testsupport::writeAll(logPath(root), ThreeRuns);
    testsupport::writeAll(
        iniPath, "[Searches]\nNumber Defined Searches= 1\n"
                 "SearchEntry 1=January|!klv!|C:\\KALVORA|!klv!|RUNLOG.TXT|!klv!|Jan|!klv!| 1|!klv!| "
                 "0|!klv!| 0|!klv!|-1|!klv!| 0|!klv!|\n");
    start();
    ui.queueSaveFile(platform::SaveFileAnswer{QStringLiteral("JAN.CSV"), QStringLiteral("C:\\")});
    // The dialog is accepted as it opens; the one defined search is the only choice.
    whileOpen("MnuExportSearch", "ExportSearchChoice", [](QDialog& window) { window.accept(); });
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().front().text.toStdString();
    const QByteArray csv = testsupport::readAll(root.driveC() + QStringLiteral("/JAN.CSV"));
    // Unlike the log export, this one copies the fields as text: the date stays 02-Jan-24. The
    // names after the third are just numbered, up to the nine fields of a log line.
    EXPECT_TRUE(
        csv.startsWith("Date,Run Time,Run Distance,Column 4,Column 5,Column 6,Column 7,Column 8,Column 9\r\n"
                       "02-Jan-24,20:00,"))
        << csv.toStdString();
    // The header and the two runs with "Jan" in their line; the note and the February run do not
    // match.
    EXPECT_EQ(csv.count("\r\n"), 3);
}

} // namespace

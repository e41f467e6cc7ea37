// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActivityFiles.h"
#include "FitEncoder.h"
#include "MainFormFixture.h"

#include "importer/ActivityFile.h"
#include "importer/LogImport.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

namespace {

using testsupport::MainFormFixture;

// Drives the main window's two import actions through a scripted user interface and checks the
// boxes, messages, calculator state and log that result. One action puts a single activity into
// the boxes and calculates; the other appends runs to the log and reports what it added. Each test
// calls start() first and queues the file choice, and the answer if there is one, before it
// triggers the action, because the dialogs are answered from those queues while the action runs.
// The dialogs and messages shown are recorded in ui and read afterwards.
TEST_F(MainFormFixture, ImportRunFillsTheBoxesAndCalculates) {
    start();
    const QString gpx = root.root() + QStringLiteral("/track.gpx");
    testsupport::writeAll(gpx, testsupport::EquatorGpx());
    ui.queueOpenFiles({gpx});
    action("MnuImportRun")->trigger();
    ASSERT_EQ(ui.openRequests().size(), 1);
    // This import fills one set of boxes, so its dialog must not offer to choose several files.
    EXPECT_FALSE(ui.openRequests().front().many);
    EXPECT_TRUE(ui.messages().isEmpty());
    // The track lasts 100 seconds, shown as 0:01:40.00.
    EXPECT_EQ(text("TimeRun"), QStringLiteral("0:01:40.00"));
    EXPECT_EQ(find<QComboBox>("DistanceBox")->currentText(), importer::DistanceBoxText(11.131949079327358));
    // The box is narrower than the number: it shows the number's start, not its last digits.
    EXPECT_EQ(find<QComboBox>("DistanceBox")->lineEdit()->cursorPosition(), 0);
    EXPECT_EQ(find<QLineEdit>("TimeRun")->cursorPosition(), 0);
    EXPECT_TRUE(form->isExpanded());
    EXPECT_DOUBLE_EQ(state->run().T0, 100);
    // The distance passes through the box's text on its way here, so it is compared within a tiny
    // tolerance rather than exactly.
    EXPECT_NEAR(state->run().D0, testsupport::EquatorTenthDegreeMetres / 1000, 1e-12);
}

// A 157.56 m stride: the main window and the log get the same distance, so the same pace.
TEST_F(MainFormFixture, ImportRunAndLogImportGiveOnePace) {
    start();
    testsupport::FitEncoder fit;
    fit.define(0, 18, {2, 7, 9});
    // 56.85 s over 0.15756 km is about 360.8 s/km, which rounds to 6:01. With the distance cut to
    // two decimals, 0.16 km, it would be about 355 s/km or 5:55, so a rounded value on either path
    // shows up in the pace.
    fit.data(0, {testsupport::FitSeconds("2024-07-01T06:00:00Z"), 56850, 15756});
    const QString file = root.root() + QStringLiteral("/stride.fit");
    testsupport::writeAll(file, fit.file());
    ui.queueOpenFiles({file});
    action("MnuImportRun")->trigger();
    EXPECT_EQ(find<QComboBox>("DistanceBox")->currentText(), QStringLiteral("0.15756"));
    EXPECT_DOUBLE_EQ(state->run().D0, 0.15756);
    // The first import used up its queued choice, so the same file is queued again for the log.
    ui.queueOpenFiles({file});
    action("MnuImportLog")->trigger();
    const QByteArray line = testsupport::readAll(root.driveC() + QStringLiteral("/KALVORA/RUNLOG.TXT"));
    // Keeps only the first word of the pace box, the figure without what follows it.
    const QString boxPace = text("kmpacebox").trimmed().section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(boxPace, QStringLiteral("6:01"));
    EXPECT_TRUE(line.contains("\t(6:01 /km)\t")) << line.toStdString();
}

// Both import dialogs start in the folder the last one chose from; at first the log's.
TEST_F(MainFormFixture, ImportDialogsOpenInTheFolderLastUsed) {
    start();
    const QString folder = root.driveC() + QStringLiteral("/WATCH/ACTIVITY");
    QDir().mkpath(folder);
    testsupport::writeAll(folder + QStringLiteral("/track.gpx"), testsupport::EquatorGpx());
    ui.queueOpenFiles({folder + QStringLiteral("/track.gpx")});
    action("MnuImportRun")->trigger();
    // Nothing is queued for this import or the next. Their dialogs are still recorded, and the
    // third one shows that a dialog without a choice leaves the remembered folder alone.
    action("MnuImportLog")->trigger();
    action("MnuImportRun")->trigger();
    ASSERT_EQ(ui.openRequests().size(), 3);
    EXPECT_EQ(ui.openRequests()[0].initialDirectory, QStringLiteral("C:\\KALVORA"));
    EXPECT_EQ(ui.openRequests()[1].initialDirectory, QStringLiteral("C:\\WATCH\\ACTIVITY"));
    EXPECT_EQ(ui.openRequests()[2].initialDirectory, QStringLiteral("C:\\WATCH\\ACTIVITY"));
}

// A ride is named before it goes into the boxes; No leaves them as they were. The batch's
// check box takes other sports into the log.
TEST_F(MainFormFixture, ImportsSayTheSport) {
    start();
    testsupport::FitEncoder fit;
    fit.defineWithBytes(0, 18, {2, 7, 9}, {5});
    fit.data(0, {testsupport::FitSeconds("2024-07-05T06:00:00Z"), 3600000, 3000000, 2});
    const QString ride = root.root() + QStringLiteral("/ride.fit");
    testsupport::writeAll(ride, fit.file());
    // Read before the import, so the test holds whatever the box shows at the start.
    const QString before = text("TimeRun");
    ui.queueOpenFiles({ride});
    // Has to be queued before the trigger, since the question comes up while the action is
    // running.
    ui.queueAnswer(platform::MessageResult::No);
    action("MnuImportRun")->trigger();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(
        ui.messages().front().text,
        QStringLiteral(
            "ride.fit holds a cycling session, not a run.\n\rPut it into the main window all the same?"));
    EXPECT_EQ(text("TimeRun"), before);

    // A triathlon: the run, without a question.
    testsupport::FitEncoder triathlon;
    triathlon.defineWithBytes(0, 18, {2, 7, 9}, {5});
    triathlon.data(0, {testsupport::FitSeconds("2024-07-06T06:00:00Z"), 900000, 150000, 5});
    triathlon.data(0, {testsupport::FitSeconds("2024-07-06T06:20:00Z"), 3600000, 4000000, 2});
    triathlon.data(0, {testsupport::FitSeconds("2024-07-06T07:25:00Z"), 2400000, 1000000, 1});
    // Reuses the path of the ride, so the same file name now holds three sessions.
    testsupport::writeAll(ride, triathlon.file());
    // Drops the recorded question and dialog, so the checks below see only what the next import
    // does.
    ui.clear();
    ui.queueOpenFiles({ride});
    action("MnuImportRun")->trigger();
    EXPECT_TRUE(ui.messages().isEmpty());
    // 2400000 ms is 40 minutes, the third session's time; the swim would give 0:15:00.00 and the
    // ride 1:00:00.00.
    EXPECT_EQ(text("TimeRun"), QStringLiteral("0:40:00.00"));
    // Puts the lone ride back, because the log import below must meet a file with no run in it.
    testsupport::writeAll(ride, fit.file());

    ui.clear();
    // The second argument ticks the dialog's check box. With it the ride goes in without a
    // question, and the one message is the summary.
    ui.queueOpenFiles({ride}, true);
    action("MnuImportLog")->trigger();
    EXPECT_EQ(ui.openRequests().front().option, importer::ImportOtherSportsOption);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().front().text, QStringLiteral("1 run(s) added to C:\\KALVORA\\RUNLOG.TXT."));
}

// A refused file gives one message, and the window must stay unexpanded, unlike after a successful
// import.
TEST_F(MainFormFixture, ImportRunOfAMalformedFileSaysWhy) {
    start();
    const QString bad = root.root() + QStringLiteral("/bad.fit");
    testsupport::writeAll(bad, "not a fit file at all");
    ui.queueOpenFiles({bad});
    action("MnuImportRun")->trigger();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().front().title, QStringLiteral("Import Run"));
    // The name is shown without its folder, and the line break in these messages is \n\r, in that
    // order.
    EXPECT_EQ(ui.messages().front().text,
              QStringLiteral("bad.fit gives no run:\n\rIt is not a FIT file (no FIT header)."));
    EXPECT_FALSE(form->isExpanded());
}

// Unlike the import into the boxes, which is silent when it succeeds, this one confirms with a
// message, as nothing in the window shows that the log has grown.
TEST_F(MainFormFixture, ImportRunsIntoLogReportsWhatItAdded) {
    start();
    const QString gpx = root.root() + QStringLiteral("/track.gpx");
    testsupport::writeAll(gpx, testsupport::EquatorGpx());
    ui.queueOpenFiles({gpx});
    action("MnuImportLog")->trigger();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().front().text, QStringLiteral("1 run(s) added to C:\\KALVORA\\RUNLOG.TXT."));
    EXPECT_TRUE(testsupport::readAll(root.driveC() + QStringLiteral("/KALVORA/RUNLOG.TXT"))
                    .startsWith("01-May-24\t"));
}

} // namespace

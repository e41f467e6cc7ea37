/*
 * Drives the two import menu items of the main window: one puts a run from a track file into the
 * input boxes and calculates, the other adds runs to the log. Each test writes a file and queues
 * its path before triggering the item, because the scripted file dialog takes its answer from that
 * queue. Results are read back from the boxes, the run state, the recorded messages and the log.
 */
#include "ActivityFiles.h"
#include "MainFormFixture.h"

#include <QComboBox>

namespace {

using testsupport::MainFormFixture;

TEST_F(MainFormFixture, ImportRunFillsTheBoxesAndCalculates) {
    start();
    const QString gpx = root.root() + QStringLiteral("/track.gpx");
    testsupport::writeAll(gpx, testsupport::EquatorGpx());
    ui.queueOpenFiles({gpx});
    action("MnuImportRun")->trigger();
    ASSERT_EQ(ui.openRequests().size(), 1);
    EXPECT_FALSE(ui.openRequests().front().many);
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(text("TimeRun"), QStringLiteral("0:01:40.00"));
    EXPECT_EQ(find<QComboBox>("DistanceBox")->currentText(), QStringLiteral("11.132"));
    EXPECT_TRUE(form->isExpanded());
    // The state holds plain seconds and kilometres: 0:01:40.00 is 60 + 40 = 100.
    EXPECT_DOUBLE_EQ(state->run().T0, 100);
    EXPECT_DOUBLE_EQ(state->run().D0, 11.132);
}

TEST_F(MainFormFixture, ImportRunOfAMalformedFileSaysWhy) {
    start();
    const QString bad = root.root() + QStringLiteral("/bad.fit");
    testsupport::writeAll(bad, "not a fit file at all");
    ui.queueOpenFiles({bad});
    action("MnuImportRun")->trigger();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().front().title, QStringLiteral("Import Run"));
    EXPECT_EQ(ui.messages().front().text,
              QStringLiteral("bad.fit gives no run:\n\rIt is not a FIT file (no FIT header)."));
    // Calculating expands the window, so a compact one shows that the refused file started no
    // calculation.
    EXPECT_FALSE(form->isExpanded());
}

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

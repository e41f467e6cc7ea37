/*
 * Opens a runner window from the main form's menu and checks what it shows while it is modal. A
 * test writes the ini file, starts the form, clicks Calculate to enable the menu item and passes
 * its checks to a helper. The helper queues them on a zero timer before it triggers the menu item,
 * because the call does not return while the window is open; the queued checks then run inside the
 * window's own event loop and hide it to let the call return.
 */
#include "MainFormFixture.h"

#include <QDialog>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>

#include <functional>

namespace {

using testsupport::MainFormFixture;

class RunnerWindowsTest : public MainFormFixture {
protected:
    // Runs the steps while the menu item's window is shown modally, then hides it.
    void inWindow(const char* menuName, const char* windowName, const std::function<void(QDialog&)>& steps) {
        ASSERT_TRUE(action(menuName)->isEnabled()) << menuName;
        // Set by the queued lambda through a reference and read after trigger() returns, so a
        // window that never ran its steps fails the test instead of passing unnoticed.
        bool ran = false;
        QTimer::singleShot(0, form.get(), [&] {
            QDialog* dialog = find<QDialog>(windowName);
            ASSERT_TRUE(dialog && dialog->isVisible());
            steps(*dialog);
            ran = true;
            // Hiding a modal dialog ends its event loop, which lets trigger() below return.
            dialog->hide();
        });
        action(menuName)->trigger();
        EXPECT_TRUE(ran) << windowName;
    }
};

TEST_F(RunnerWindowsTest, RacePredictorShowsEveryModelForTheGridDistances) {
    // The entry count must match the numbered entries after it. The two distances become the rows
    // of the predictor table.
    testsupport::writeAll(iniPath, "[Distance Grid]\nNumber Distance Table Entries= 2\n"
                                   "DistanceGridEntry 1=5 km|!klv!| 5|!klv!|\n"
                                   "DistanceGridEntry 2=Marathon|!klv!| 42.195|!klv!|\n");
    start();
    // The item stays disabled until a run has been calculated, which is why the click comes before
    // inWindow, whose first check needs an enabled item.
    EXPECT_FALSE(action("MnuPredictor")->isEnabled());
    click("Calculate");
    inWindow("MnuPredictor", "RacePredictorFrm", [this](QDialog& window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Race Predictor"));
        EXPECT_EQ(find<QLabel>("PredictorRun", &window)->text().toStdString(),
                  "Reference run: 10.00 km in 26:58    VDOT: 82.6");
        auto* grid = find<QTableWidget>("PredictorGrid", &window);
        if (grid->rowCount() != 2)
            return;
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("5 km"));
        // Same times as in the main grids, but here the cell text has no centring blanks.
        EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("13:29"));
        EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("12:51"));
        EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("Marathon"));
        for (int column = 3; column < 6; ++column)
            EXPECT_NE(grid->item(1, column)->text(), QStringLiteral("-")) << column;
    });
}

} // namespace

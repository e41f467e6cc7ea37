// SPDX-License-Identifier: GPL-3.0-or-later
// The status dialog and the wait window on the offscreen platform: Cancel, Escape and Close
// asking 624, the lines, the percentage bar's redraws, and the wait window's pie.
#include "DialogDriver.h"
#include "QtPrinters.h"
#include "WindowsUi.h"

#include "installer/windows/ProgressBarFrame.h"
#include "installer/windows/StatusDialog.h"
#include "installer/windows/WaitWindow.h"
#include "support/TestScope.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace installer;
using windowstest::SeenDialog;

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    // Qt drops a destroyed event filter by itself, so a counter on the stack may end before the
    // widget it watches.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the widget still paints itself while it is being counted.
        return false;
    }
};

// Starts each test with the continue flag set and the status dialog up, its first paints already
// run, so that a test can count the paints of its own calls.
class StatusFixture : public windowstest::WindowsUiFixture {
protected:
    void SetUp() override {
        flag.set();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use status()
        // without checking it again.
        ASSERT_TRUE(ui.createStatusDialog());
        ASSERT_NE(status(), nullptr);
        settle();
    }
    // Asked of the ui on each call and not stored, because one test destroys the dialog and
    // creates another; in between this is null.
    StatusDialog* status() const { return ui.statusDialog(); }
    ProgressBarFrame* bar() const {
        return status()->findChild<ProgressBarFrame*>(QStringLiteral("ProgressBar"));
    }
    // Lets the dialog come up and its queued paints run, as the copy's message pump does.
    void settle() {
        // A failed ASSERT leaves only this helper, and the calling test goes on. The wait comes
        // first because a window that is not yet exposed has no paints for processEvents to
        // deliver.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(status()));
        QApplication::processEvents();
    }
};

TEST_F(StatusFixture, IsTheWorkingDialogWithItsLines) {
    EXPECT_TRUE(status()->isVisible());
    EXPECT_EQ(status()->objectName(), QStringLiteral("WORKING"));
    ui.setStatusTitle(QStringLiteral("Copy Process"));
    EXPECT_EQ(status()->windowTitle(), QStringLiteral("Copy Process"));
    const std::pair<StatusLine, const char*> lines[] = {
        {StatusLine::Label1, "Label1"}, {StatusLine::Label2, "Label2"}, {StatusLine::Label3, "Label3"},
        {StatusLine::Label4, "Label4"}, {StatusLine::Value1, "Value1"}, {StatusLine::Value2, "Value2"},
        {StatusLine::Value3, "Value3"}, {StatusLine::Value4, "Value4"},
    };
    for (const auto& [line, name] : lines) {
        // The line's number makes each text different, so a text that lands on the wrong label is
        // noticed.
        const QString text = QStringLiteral("R&D %1").arg(int(line));
        ui.setStatusText(line, text);
        auto* label = status()->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), text) << name;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name; // "&" shows as itself
    }
    auto* cancel = status()->findChild<QPushButton*>(QStringLiteral("CancelButton"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("&Cancel"));
}

TEST_F(StatusFixture, ALineTooLongForTheDialogEndsInAnEllipsis) {
    const QString words = QStringLiteral("A very long description of the file <b>& co</b> being copied ");
    // 4 and 20 characters fit the label whole, the other three must be cut. The sentence has 61
    // characters and eight of them make 488, so even the 400 are really there.
    const int lengths[] = {4, 20, 40, 80, 400};
    for (const int length : lengths) {
        const QString text = words.repeated(8).left(length);
        ui.setStatusText(StatusLine::Value3, text);
        auto* label = status()->findChild<QLabel*>(QStringLiteral("Value3"));
        const std::string where = std::to_string(length) + " characters";
        // The dialog hands back the full text however little of it the label shows.
        EXPECT_EQ(status()->line(StatusLine::Value3), text) << where;
        // What it shows, it shows whole.
        EXPECT_LE(label->sizeHint().width(), label->width()) << where;
        EXPECT_LE(label->geometry().right(), status()->width()) << where;
        // Measured here from the font, apart from what the dialog decided, so that a text cut
        // without need fails as well.
        const bool whole = label->fontMetrics().horizontalAdvance(text) <= label->width();
        EXPECT_EQ(whole, length <= 20) << where; // a short one stays as it is
        if (whole) {
            EXPECT_EQ(label->text(), text) << where;
            EXPECT_TRUE(label->toolTip().isEmpty()) << where;
            continue;
        }
        ASSERT_TRUE(label->text().endsWith(QChar(0x2026))) << where;
        // Without its last character, the ellipsis, the label must hold an unchanged beginning of
        // the text.
        EXPECT_TRUE(text.startsWith(label->text().chopped(1))) << where;
        // A tooltip that looks like HTML is rendered as such, so the text must be in it escaped:
        // "<b>&" as "&lt;b&gt;&amp;".
        EXPECT_TRUE(label->toolTip().contains(text.toHtmlEscaped())) << where;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), text) << where;
    }
}

// One way of asking, the button that answers, and whether the continue flag is still set
// afterwards: Yes clears it, No leaves it.
struct CancelCase {
    const char* way;
    int answer;
    bool flagAfter;
};

TEST_F(StatusFixture, CancelEscapeAndCloseAskWhetherToAbort) {
    const auto trigger = [this](const char* way) {
        const QString w = QString::fromLatin1(way);
        // Any word other than "cancel" and "escape" closes the dialog.
        if (w == QLatin1String("cancel"))
            QTest::mouseClick(status()->findChild<QPushButton*>(QStringLiteral("CancelButton")),
                              Qt::LeftButton);
        else if (w == QLatin1String("escape"))
            QTest::keyClick(status(), Qt::Key_Escape);
        else
            status()->close();
    };
    const CancelCase cases[] = {
        {"cancel", ResultNo, true},   {"cancel", ResultYes, false}, {"escape", ResultNo, true},
        {"escape", ResultYes, false}, {"close", ResultNo, true},    {"close", ResultYes, false},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.way << " answered " << c.answer);
        // The case before may have answered Yes and cleared the flag, so each case sets it again.
        flag.set();
        SeenDialog seen;
        // The answer is arranged before the trigger, because the question opens and is answered
        // inside it: the checks below follow with no event processing in between.
        windowstest::onNextDialog([&](QDialog& d) { windowstest::clickButton(d, c.answer); }, &seen,
                                  status());
        trigger(c.way);
        ASSERT_TRUE(seen.opened);
        EXPECT_EQ(seen.title, QStringLiteral("Install Option"));
        EXPECT_EQ(seen.text, QStringLiteral("Abort installation process."));
        EXPECT_EQ(seen.focused, QStringLiteral("Button7")); // No is the default
        EXPECT_FALSE(seen.ownerEnabled);                    // owned by the status dialog
        EXPECT_EQ(flag.isSet(), c.flagAfter);
        EXPECT_TRUE(status()->isVisible()); // the flow ends the dialog, never the question
        EXPECT_TRUE(status()->isEnabled());
    }
}

TEST_F(StatusFixture, CloseWhileAQuestionIsOpenAsksNothingMore) {
    // The window manager's close button still reaches the disabled dialog. A second question
    // would run a loop of its own: it is counted and closed from inside, so the test ends.
    int extraQuestions = 0;
    SeenDialog seen;
    windowstest::onNextDialog(
        [&](QDialog& d) {
            // Queued before the close below, so it runs inside the loop of a second question if
            // one opens. Closing that question ends its loop and lets status()->close() return.
            QTimer::singleShot(0, testsupport::testScope(), [&] {
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    if (widget->objectName() == QLatin1String("OstrelMessage") && widget->isVisible() &&
                        widget != &d) {
                        ++extraQuestions;
                        widget->close();
                    }
                }
            });
            status()->close();
            // Without a second question the timer has not fired yet. It has to fire here, before
            // the click answers the question, while d is still open to be compared with.
            QApplication::processEvents();
            windowstest::clickButton(d, ResultNo);
        },
        &seen);
    flag.set();
    QTest::keyClick(status(), Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(extraQuestions, 0);
    EXPECT_TRUE(flag.isSet());
    EXPECT_TRUE(status()->isVisible());
}

TEST_F(StatusFixture, ProgressRedrawsOnlyOnAWholePercentChange) {
    PaintCounter counter(bar());
    settle();
    // 1 tells that the bar was drawn; without a dialog the same call returns 0.
    EXPECT_EQ(ui.drawProgressBar(400, 1000, true), 1);
    EXPECT_EQ(bar()->shownText(), QStringLiteral(" 40%"));
    // Drops the paint of the forced draw, so that the next count belongs to the next call alone.
    counter.paints = 0;
    // 404 of 1000 is 40.4 percent, which counts as 40, the figure already shown; 410 gives 41 and
    // one paint.
    ui.drawProgressBar(404, 1000, false); // still 40 %
    settle();
    EXPECT_EQ(counter.paints, 0);
    ui.drawProgressBar(410, 1000, false);
    settle();
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(bar()->shownText(), QStringLiteral(" 41%"));
    counter.paints = 0;
    // 415 of 1000 is still 41 percent. The count is read without settle(), so a forced draw has to
    // paint before the call returns.
    ui.drawProgressBar(415, 1000, true); // forced: the same percent again
    EXPECT_EQ(counter.paints, 1);
}

TEST_F(StatusFixture, ScreenReadersSeeAProgressBarWithThePercent) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bar());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::ProgressBar);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Percentage copied"));
    QAccessibleValueInterface* value = accessible->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 100);
    // Bytes done of 1000 and the percent expected: 404 is cut to 40, and 5000, which would be 500
    // percent, stops at 100.
    const std::pair<std::uint32_t, int> figures[] = {{0, 0}, {404, 40}, {410, 41}, {5000, 100}};
    for (const auto& [done, percent] : figures) {
        ui.drawProgressBar(done, 1000, false); // drawn or not, the value follows the copy
        EXPECT_EQ(value->currentValue().toInt(), percent) << done;
        // The spoken value has no padding: "40%", where the bar itself shows " 40%".
        EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("%1%").arg(percent)) << done;
    }
}

TEST_F(StatusFixture, BarEdgeCases) {
    ui.drawProgressBar(0, 1000, true);
    EXPECT_EQ(bar()->shownText(), QString()); // done 0: only the frame
    // 1 of 1000 is 0.1 percent and shows as a padded zero, unlike done 0, which shows no figure.
    ui.drawProgressBar(1, 1000, true);
    EXPECT_EQ(bar()->shownText(), QStringLiteral("  0%"));
    ui.drawProgressBar(5000, 1000, true);
    EXPECT_EQ(bar()->shownText(), QStringLiteral("100%"));
}

TEST_F(StatusFixture, TheLastPercentOutlivesTheDialog) {
    ui.drawProgressBar(400, 1000, true);
    ui.destroyStatusDialog();
    EXPECT_EQ(ui.statusDialog(), nullptr);
    // The call is allowed without a dialog. The 40 percent drawn before is kept by the ui and not
    // by the bar that has gone.
    EXPECT_EQ(ui.drawProgressBar(400, 1000, false), 0); // nothing to draw on
    ASSERT_TRUE(ui.createStatusDialog());
    settle();
    // Installed only after settle(), so the new dialog's own first paints are not counted.
    PaintCounter counter(bar());
    // The new bar has never drawn a figure, yet 40 equals the remembered percent, so an unforced
    // call leaves it alone.
    ui.drawProgressBar(400, 1000, false); // a second process at the same figure
    settle();
    EXPECT_EQ(counter.paints, 0);
}

TEST(WaitWindow, TurnsOncePerStepAndGoes) {
    // Built by hand instead of through the fixture, whose SetUp would also open the status dialog.
    windowstest::WindowsUi parts;
    QtInstallerUi& ui = parts.ui;
    ui.startWait();
    WaitWindow* wait = ui.waitWindow();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->objectName(), QStringLiteral("OstrelWait"));
    EXPECT_TRUE(wait->isVisible());
    EXPECT_EQ(wait->size(), QSize(300, 150));
    EXPECT_EQ(wait->accessibleName(), QStringLiteral("Initializing Install..."));
    EXPECT_EQ(wait->eighths(), 1);
    // From 1 the pie goes through 2 to 8 in seven ticks, and the eighth brings it back to 1.
    for (int i = 0; i < 8; ++i)
        ui.advanceWait();
    EXPECT_EQ(wait->eighths(), 1); // eight ticks later the same picture
    // A pie that never moved would pass the check above too; the ninth tick shows that it turns.
    ui.advanceWait();
    EXPECT_EQ(wait->eighths(), 2);
    ui.stopWait();
    EXPECT_EQ(ui.waitWindow(), nullptr);
}

} // namespace

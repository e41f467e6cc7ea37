// SPDX-License-Identifier: GPL-3.0-or-later
// The main window by keyboard alone: the tab chain in both window sizes, grids that take one
// stop and let Tab go, Return that calculates wherever the focus is, and the grid's unit
// buttons that refill the grid however their state changes.
#include "MainFormFixture.h"

#include "settings/ListEditing.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>

namespace {

class KeyboardTest : public testsupport::MainFormFixture {
protected:
    void startWithGridEntries() {
        start();
        settings::AddTimeGridEntry(context->settings, state->timeGridList(), QStringLiteral("1 hour"), 3600);
        settings::AddDistanceGridEntry(context->settings, state->distanceGridList(), QStringLiteral("5 km"),
                                       5);
        QApplication::setActiveWindow(form.get());
    }

    static QString focused() {
        QWidget* widget = QApplication::focusWidget();
        return widget ? widget->objectName() : QStringLiteral("(none)");
    }

    // Presses the key on the focused control and names the control that has the focus after it.
    static QString press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* widget = QApplication::focusWidget();
        if (!widget)
            return QStringLiteral("(none)");
        QTest::keyClick(widget, key, modifiers);
        return focused();
    }

    // The stops that Tab (or Shift+Tab) visits from a control until the focus comes back, each
    // of them visible, joined by blanks.
    static std::string tabCycle(QWidget* from, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        from->setFocus();
        QStringList stops;
        for (int i = 0; i < 40; ++i) {
            const QString name = press(Qt::Key_Tab, modifiers);
            QWidget* widget = QApplication::focusWidget();
            EXPECT_TRUE(widget && widget->isVisible()) << name.toStdString() << " has the focus hidden";
            if (widget == from)
                return stops.join(QLatin1Char(' ')).toStdString();
            stops << name;
        }
        ADD_FAILURE() << "Tab never came back";
        return stops.join(QLatin1Char(' ')).toStdString();
    }
    std::string tabCycle(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return tabCycle(find<QWidget>("DistanceBox"), modifiers);
    }

    QString timeGridCell(int row, int column) {
        QTableWidgetItem* item = find<QTableWidget>("TimeGrid")->item(row, column);
        return item ? item->text() : QString();
    }
};

TEST_F(KeyboardTest, TabVisitsEveryShownControlOnceAndComesBack) {
    startWithGridEntries();
    const QStringList compact{"kmbutton", "TimeRun", "DistCor", "Calculate", "Command1"};
    EXPECT_EQ(tabCycle(), compact.join(QLatin1Char(' ')).toStdString());

    click("Calculate");
    ASSERT_TRUE(form->isExpanded());
    const QStringList expanded =
        compact + QStringList{"kmdistbox", "midistbox", "kmpacebox", "mipacebox",   "kphbox",
                              "mphbox",    "DistGrid",  "TimeGrid",  "gridkmbutton"};
    EXPECT_EQ(tabCycle(), expanded.join(QLatin1Char(' ')).toStdString());

    QStringList backwards = expanded;
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(tabCycle(Qt::ShiftModifier), backwards.join(QLatin1Char(' ')).toStdString());
}

// The analysis windows by keyboard alone: Tab visits every control, Quit included, and comes
// back; Shift+Tab walks the same stops the other way.
TEST_F(KeyboardTest, TotalsAndRacePredictorTabThroughEveryControl) {
    testsupport::writeAll(root.driveC() + QStringLiteral("/KALVORA/RUNLOG.TXT"),
                          "02-Jan-24\t20:00\t  5.00 km\r\n09-Feb-24\t43:12\t 10.00 km\r\n");
    startWithGridEntries();
    click("Calculate");
    struct Row {
        const char* menu;
        const char* window;
        const char* first;
        const char* stops; // after the first, in Tab order
    };
    const Row rows[] = {
        {"MnuTotals", "TotalsFrm", "TotalsPeriod", "TotalsGrid TotalsChart TotalsQuit"},
        {"MnuPredictor", "RacePredictorFrm", "PredictorGrid", "PredictorQuit"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.window);
        action(row.menu)->trigger();
        auto* window = find<QWidget>(row.window);
        ASSERT_TRUE(window && window->isVisible());
        QApplication::setActiveWindow(window);
        QWidget* first = find<QWidget>(row.first, window);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(tabCycle(first), row.stops);
        QStringList backwards = QString::fromLatin1(row.stops).split(QLatin1Char(' '));
        std::reverse(backwards.begin(), backwards.end());
        EXPECT_EQ(tabCycle(first, Qt::ShiftModifier), backwards.join(QLatin1Char(' ')).toStdString());
        window->hide();
    }
}

TEST_F(KeyboardTest, EveryTabKeyLeavesAGrid) {
    startWithGridEntries();
    click("Calculate");
    struct Row {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* from;
        const char* to;
    };
    const Row rows[] = {
        {Qt::Key_Tab, Qt::NoModifier, "DistGrid", "TimeGrid"},
        {Qt::Key_Tab, Qt::ShiftModifier, "DistGrid", "mphbox"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "TimeGrid", "DistGrid"},
        {Qt::Key_Tab, Qt::ControlModifier, "DistGrid", "TimeGrid"},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, "TimeGrid", "DistGrid"},
        {Qt::Key_Tab, Qt::NoModifier, "TimeGrid", "gridkmbutton"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.from);
        find<QWidget>(row.from)->setFocus();
        press(Qt::Key_Down); // a cell of its own is current now: it must not keep the Tab
        EXPECT_EQ(press(row.key, row.modifiers).toStdString(), row.to);
    }
}

TEST_F(KeyboardTest, ReturnCalculatesWhereverTheFocusIs) {
    startWithGridEntries();
    click("Calculate");
    for (const char* control : {"DistGrid", "TimeGrid", "gridkmbutton", "kmbutton", "kphbox"}) {
        SCOPED_TRACE(control);
        find<QComboBox>("DistanceBox")->setEditText(QStringLiteral("5"));
        find<QWidget>(control)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(text("kmdistbox"), QStringLiteral("    5.00 km"));
        find<QComboBox>("DistanceBox")->setEditText(QStringLiteral("10"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(text("kmdistbox"), QStringLiteral("   10.00 km"));
    }
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(KeyboardTest, TheGridUnitFollowsTheButtonsHoweverTheyChange) {
    startWithGridEntries();
    click("Calculate");
    const QString km = QStringLiteral("    22.24 km");
    const QString miles = QStringLiteral("    13.82 mi");
    ASSERT_EQ(timeGridCell(1, 1), km);

    // The arrow keys move between the two buttons.
    find<QWidget>("gridkmbutton")->setFocus();
    EXPECT_EQ(press(Qt::Key_Right).toStdString(), "gridmibutton");
    EXPECT_TRUE(find<QRadioButton>("gridmibutton")->isChecked());
    EXPECT_EQ(timeGridCell(1, 1), miles);

    // A screen reader's toggle action changes the state without a click.
    for (const auto& [button, expected] : {std::pair{"gridkmbutton", km}, std::pair{"gridmibutton", miles}}) {
        SCOPED_TRACE(button);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(find<QWidget>(button));
        ASSERT_TRUE(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_TRUE(find<QRadioButton>(button)->isChecked());
        EXPECT_EQ(timeGridCell(1, 1), expected);
    }
}

} // namespace

// Return in a window's text box presses the button the window is for, the one drawn as its
// default: never another button that happens to come first (a file dialog instead of a save).
TEST_F(KeyboardTest, ReturnInATextBoxPressesTheWindowsOwnButton) {
    startWithGridEntries();
    click("Calculate");
    struct Row {
        const char* menu;
        const char* window;
        const char* box;
        const char* button;
    } const rows[] = {
        {"MnuSearchNew", "SrchAddFrm", "srchText", "Command1"},
        {"MnuSearchNew", "SrchAddFrm", "srchName", "Command1"},
        {"MnuCommonAdd", "courseAddFrm", "TextDesc", "AddDist"},
        {"MnuDistAdd", "gridAddDistFrm", "Distance", "AddDist"},
        {"MnuTimeAdd", "gridAddTimeFrm", "TimeBox", "AddEntry"},
        {"MnuTwoOfThree", "TwoThreeFrm", "TimeBox", "Command1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.box);
        whileOpen(row.menu, row.window, [&](QDialog& window) {
            QApplication::setActiveWindow(&window);
            auto* button = find<QAbstractButton>(row.button, &window);
            ASSERT_NE(button, nullptr);
            int presses = 0;
            const QMetaObject::Connection counting =
                QObject::connect(button, &QAbstractButton::clicked, [&] { ++presses; });
            find<QWidget>(row.box, &window)->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QObject::disconnect(counting);
            EXPECT_EQ(presses, 1) << row.window;
        });
    }
    EXPECT_TRUE(ui.saveRequests().isEmpty());
}

// The grids' head row is fixed: however far the keyboard walks down a long list, the top of
// each column still names it.
TEST_F(KeyboardTest, AGridsHeadStaysInViewWhenItsRowsScroll) {
    startWithGridEntries(); // 5 km and eleven more
    for (int km = 6; km <= 16; ++km)
        settings::AddDistanceGridEntry(context->settings, state->distanceGridList(),
                                       QStringLiteral("%1 km").arg(km), km);
    click("Calculate");
    auto* grid = find<QTableWidget>("DistGrid");
    grid->setFocus();
    for (int i = 0; i < 14; ++i)
        press(Qt::Key_Down);
    ASSERT_GT(grid->verticalScrollBar()->value(), 0) << "the rows did not scroll";
    // What the top of each column shows, just inside the grid's frame.
    const auto shownAtTop = [grid](int column) {
        const QPoint point(grid->viewport()->mapTo(grid, QPoint(grid->columnViewportPosition(column) + 4, 0)).x(),
                           grid->frameWidth() + 3);
        QWidget* under = grid->childAt(point);
        if (auto* header = qobject_cast<QHeaderView*>(under ? under->parentWidget() : nullptr))
            return header->model()
                ->headerData(header->logicalIndexAt(header->viewport()->mapFrom(grid, point)), Qt::Horizontal)
                .toString();
        const QTableWidgetItem* item = grid->itemAt(grid->viewport()->mapFrom(grid, point));
        return item ? item->text() : QString();
    };
    EXPECT_EQ(shownAtTop(0).toStdString(), "Distance");
    EXPECT_EQ(shownAtTop(1).toStdString(), "Constant Pace");
    EXPECT_EQ(shownAtTop(2).toStdString(), "Realistic Pace");
    // The head is still row 0 of the grid, as the statistics report reads it.
    EXPECT_EQ(rowNames(grid).size(), 12);
}

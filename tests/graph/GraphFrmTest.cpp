// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/windows/GraphFrm.h"
#include "graph/windows/GraphPlotter.h"
#include "graph/windows/LabelFrm.h"
#include "graph/windows/RunGraph.h"
#include "graph/windows/YaxisFrm.h"

#include "platform/DriveMap.h"
#include "platform/HelpService.h"
#include "state/AppContext.h"
#include "support/FixedClock.h"
#include "support/PdfPrintService.h"
#include "support/RecordingHelpService.h"
#include "support/RecordingTextEditor.h"
#include "support/ScreenReaderScope.h"
#include "support/ScriptedUiServices.h"
#include "support/TempDriveRoot.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QValueAxis>
#include <QtCharts/QXYSeries>

#include <gtest/gtest.h>

namespace {

using graph::GraphFrm;

// Runs a command line tool and returns what it printed. If it does not finish within 20 seconds or
// exits with a code other than 0, the result is a "<... failed: ...>" text holding its error
// output, so a check on the contents fails and can show the reason.
QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Drives a real GraphFrm through the plotter, with doubles for messages, help, clock, text editor
// and printer. A test plots values, triggers menu items by array name and index, and then reads
// the chart, the graph's properties or the doubles. Files go below a temporary root that stands
// for the drives, so the settings one test writes are not seen by another. The members build on
// each other from top to bottom, so their order matters: root first, then the services, the
// context and the plotter.
class GraphFrmTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    platform::DriveMap drives{root.root()};
    // The settings file as a host path; drive C is a folder below the temporary root.
    QString iniPath = root.driveC() + QStringLiteral("/WINDOWS/KALVORA3.INI");
    platform::ScriptedUiServices ui;
    platform::RecordingHelpService help;
    platform::FixedClock clock{QDate(1995, 12, 20)};
    platform::RecordingTextEditor textEditor;
    platform::HostTempFileService tempFiles;
    // Printing ends in a PDF file at a fixed path, which the print test then examines with command
    // line tools.
    platform::PdfPrintService printer{root.tempDir() + QStringLiteral("/graph.pdf")};
    state::AppContext context{ui,
                              help,
                              drives,
                              clock,
                              settings::SettingsFile(iniPath),
                              QStringLiteral("C:\\KALVORA\\KALVORA3.HLP"),
                              textEditor,
                              tempFiles,
                              printer};
    graph::GraphPlotter plotter{context, nullptr};

    // Plots as a search would and returns the window once it is on screen; tests that measure or
    // hit-test the chart need it laid out. With timeMode the values are seconds. The exposure
    // check is an EXPECT because ASSERT only works in functions returning void.
    GraphFrm& plot(const std::vector<double>& values, bool timeMode = true,
                   const QString& name = QStringLiteral("Morning 10k")) {
        plotter.plotSearchResults(values, timeMode, name);
        GraphFrm* window = plotter.window();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return *window;
    }
    // A failed ASSERT leaves only this helper, not the test that called it; it keeps a missing
    // menu item from being dereferenced.
    static void trigger(GraphFrm& window, const char* arrayName, int index) {
        QAction* action = window.menuItem(QString::fromLatin1(arrayName), index);
        ASSERT_NE(action, nullptr) << arrayName << "(" << index << ")";
        action->trigger();
    }
    static QChart& chartOf(GraphFrm& window) { return *window.graph().chart(); }
    // The plotted values are the first series of the chart; the statistics lines come after it.
    static QXYSeries* dataSeries(GraphFrm& window) {
        return qobject_cast<QXYSeries*>(chartOf(window).series().value(0));
    }
    // Skips the data series at index 0 and any series without a name, which leaves the statistics
    // that the legend lists, such as "Mean: 26:00".
    static QStringList legendNames(GraphFrm& window) {
        QStringList names;
        for (QAbstractSeries* series : chartOf(window).series().mid(1))
            if (!series->name().isEmpty())
                names << series->name();
        return names;
    }
    // An orientation can have more than one axis: the second horizontal one (which = 1) carries
    // the X title. An index out of range gives null.
    static QValueAxis* axis(GraphFrm& window, Qt::Orientation orientation, int which = 0) {
        return qobject_cast<QValueAxis*>(chartOf(window).axes(orientation).value(which));
    }
};

TEST_F(GraphFrmTest, SearchPlotsMinutesAndALaterSearchRedraws) {
    GraphFrm& window = plot({1500, 1620});
    EXPECT_EQ(window.objectName(), QStringLiteral("GraphFrm"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Graph From Running Log"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(window.graph().backgroundBrush().color(), QColor(64, 64, 64)); // the window's dark grey
    EXPECT_EQ(chartOf(window).title(), QStringLiteral("Morning 10k"));
    QXYSeries* data = dataSeries(window);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->count(), 2);
    // X is the number of the entry, counted from 1, and Y is in minutes: 1500 / 60 = 25.
    EXPECT_EQ(data->at(0), QPointF(1, 25));
    EXPECT_EQ(data->at(1), QPointF(2, 27));
    EXPECT_EQ(axis(window, Qt::Vertical)->titleText(), QStringLiteral("Time (minutes)"));

    // With timeMode off the values are distances, and the axis title changes to match.
    GraphFrm& again = plot({10, 12, 8}, false, QStringLiteral("Long runs"));
    EXPECT_EQ(&again, &window); // the same window, redrawn
    EXPECT_EQ(dataSeries(window)->count(), 3);
    EXPECT_EQ(axis(window, Qt::Vertical)->titleText(), QStringLiteral("Distance"));
    EXPECT_EQ(chartOf(window).title(), QStringLiteral("Long runs"));
}

// Every rebuild starts from the chosen style: twenty menu commands and a new search leave the
// chart's texts and its plot area as the first build made them.
TEST_F(GraphFrmTest, RebuildsKeepTheFontsAndThePlotArea) {
    GraphFrm& window = plot({1500, 1620, 1580});
    // A fixed size makes the plot areas comparable from one rebuild to the next.
    window.resize(640, 420);
    trigger(window, "MnuStats", 1); // a legend as well
    // What a rebuild could let drift: the fonts of four chart texts and the rectangle left for the
    // plot.
    struct Look {
        QFont title, legend, yLabels, yTitle;
        QRectF plotArea;
    };
    const auto look = [&window] {
        QApplication::processEvents(); // the chart lays itself out again
        QChart& chart = chartOf(window);
        QValueAxis* y = axis(window, Qt::Vertical);
        return Look{chart.titleFont(), chart.legend()->font(), y->labelsFont(), y->titleFont(),
                    chart.plotArea()};
    };
    // The baseline is taken with "No Grid", the same state in which the loop below ends.
    trigger(window, "MnuAxes", 0);
    const Look first = look();
    // Rules out a collapsed plot area as the baseline, since later looks are only compared with
    // this one.
    ASSERT_GT(first.plotArea.width(), window.width() / 2);
    ASSERT_GT(first.plotArea.height(), window.height() / 3);
    // Fonts are compared by their description strings, which a failure prints in readable form.
    const auto expectFirst = [&first](const Look& now) {
        EXPECT_EQ(now.title.toString(), first.title.toString());
        EXPECT_EQ(now.legend.toString(), first.legend.toString());
        EXPECT_EQ(now.yLabels.toString(), first.yLabels.toString());
        EXPECT_EQ(now.yTitle.toString(), first.yTitle.toString());
        EXPECT_EQ(now.plotArea, first.plotArea)
            << now.plotArea.width() << "x" << now.plotArea.height() << " after " << first.plotArea.width()
            << "x" << first.plotArea.height();
    };
    // Even commands choose both grids and odd ones none. The last, number 19, is odd, so the chart
    // is back in the state of the baseline.
    for (int command = 0; command < 20; ++command)
        trigger(window, "MnuAxes", command % 2 == 0 ? 3 : 0); // the grid toggled back and forth
    {
        SCOPED_TRACE("after twenty commands");
        expectFirst(look());
    }
    // The same values as at the start, so neither the axis labels nor the legend have a reason to
    // take a different amount of room.
    plot({1500, 1620, 1580});
    SCOPED_TRACE("after a new search");
    expectFirst(look());
}

TEST_F(GraphFrmTest, EveryControlHasASpokenNameAndTakesTheFocus) {
    GraphFrm& window = plot({1500});
    // "ok" and "quit" belong to the label dialog, "OK" and "Quit" to the Y axis dialog. Object
    // names are case-sensitive, so each lookup finds its own button.
    const struct {
        const char* name;
        const char* spoken;
    } controls[] = {
        {"runGraph", "Graph of the search results"},
        {"labelText", "Enter Your Title or Label Below:"},
        {"ok", "OK"},
        {"quit", "Quit"},
        {"Ymax", "Maximum Y"},
        {"Ymin", "Minimum Y"},
        {"numTicks", "Number of Ticks"},
        {"OK", "OK"},
        {"Quit", "Quit"},
    };
    for (const auto& control : controls) {
        // The search goes down through all descendants, so it also finds the controls of the two
        // dialogs, which have not been opened here.
        auto* widget = window.findChild<QWidget*>(QString::fromLatin1(control.name));
        ASSERT_NE(widget, nullptr) << control.name;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr) << control.name;
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromLatin1(control.spoken)) << control.name;
        // The control must be reachable with the Tab key, not only by a mouse click.
        EXPECT_TRUE(widget->focusPolicy() & Qt::TabFocus) << control.name;
    }
}

// The chart's inner area shares its focus and is what a screen reader speaks there.
TEST_F(GraphFrmTest, TheFocusedChartSaysWhatItShows) {
    GraphFrm& window = plot({1500, 1620, 1580});
    // A widget only gets the keyboard focus inside the active window, so the window is activated
    // first.
    QApplication::setActiveWindow(&window);
    window.graph().setFocus();
    // Focus is set on the view but checked on its viewport, the widget that is queried for the
    // spoken texts.
    QWidget* inner = window.graph().viewport();
    ASSERT_TRUE(inner->hasFocus());
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(inner);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name).toStdString(), "Graph of the search results");
    // The description is the current graph title followed by the number of points, here the three
    // values plotted.
    EXPECT_EQ(spoken->text(QAccessible::Description).toStdString(),
              window.graph().properties().graphTitle.toStdString() + ": 3 point(s)");
}

TEST_F(GraphFrmTest, ChartFillsTheClientAreaAtEverySize) {
    GraphFrm& window = plot({1500, 1620});
    for (const QSize size : {QSize(500, 330), QSize(900, 640)}) {
        window.resize(size);
        // Lets the layout react to the new size before the geometry is read.
        QApplication::processEvents();
        EXPECT_EQ(window.graph().geometry(), window.centralWidget()->geometry());
        EXPECT_EQ(window.graph().width(), window.width());
        EXPECT_GT(window.graph().height(), window.height() - 40); // all but the menu bar
    }
}

TEST_F(GraphFrmTest, MenusAreTheControlArraysWithTheirIndices) {
    GraphFrm& window = plot({1500});
    // Each row gives the exact length of a control array and the texts at both ends, which pins
    // the order of the items as well as their number.
    const struct {
        const char* name;
        int count;
        const char* first;
        const char* last;
    } arrays[] = {
        {"MnuSymbol", 10, "Plus Mark", "Solid Diamond"},
        {"MnuLine", 5, "Solid Line", "Thick Line"},
        {"MnuBar", 3, "Normal Bar", "Thin Bars"},
        {"MnuLabel", 4, "Clear Labels", "Y Axis ..."},
        {"MnuYAxes", 3, "Y Axis Starts at 0", "Set Y Axis Limits ..."},
        {"MnuAxes", 4, "No Grid", "Horizontal And Vertical Grid"},
        {"mnuDataColor", 16, "Black", "White"},
        {"mnuGridColor", 16, "Black", "White"},
        {"MnuBackColor", 16, "Black", "White"},
        {"MnuStats", 16, "No Stats", "All Stats"},
        {"MnuHelp", 2, "Search For Help ...", "Help on Graphings ..."},
        {"MnuFile", 6, "Print Color", "Exit"},
    };
    for (const auto& array : arrays) {
        const QString name = QString::fromLatin1(array.name);
        for (int k = 0; k < array.count; ++k)
            EXPECT_NE(window.menuItem(name, k), nullptr) << array.name << "(" << k << ")";
        // The first index past the end must give null, so an extra item fails the test just as a
        // missing one does.
        EXPECT_EQ(window.menuItem(name, array.count), nullptr) << array.name;
        EXPECT_EQ(window.menuItem(name, 0)->text(), QString::fromLatin1(array.first));
        EXPECT_EQ(window.menuItem(name, array.count - 1)->text(), QString::fromLatin1(array.last));
    }
    EXPECT_EQ(window.menuItem(QStringLiteral("mnuDataColor"), 7)->text(), QStringLiteral("Light Gray"));
    // Separators take up indices too: the six MnuFile entries are four commands and two
    // separators.
    EXPECT_TRUE(window.menuItem(QStringLiteral("MnuFile"), 2)->isSeparator());
    EXPECT_TRUE(window.menuItem(QStringLiteral("MnuFile"), 4)->isSeparator());
    // This array has a gap: index 7 exists while 6 does not.
    for (int k : {0, 1, 2, 3, 4, 5, 7})
        EXPECT_NE(window.menuItem(QStringLiteral("MnuNone"), k), nullptr) << k;
    EXPECT_EQ(window.menuItem(QStringLiteral("MnuNone"), 6), nullptr);
    EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("MnuNone5"))->isSeparator());

    // "Save Picture As ..." comes right after "Copy to Clipboard".
    const QList<QAction*> file =
        window.menuItem(QStringLiteral("MnuFile"), 0)->associatedObjects().isEmpty()
            ? QList<QAction*>()
            : qobject_cast<QMenu*>(window.menuItem(QStringLiteral("MnuFile"), 0)->associatedObjects().front())
                  ->actions();
    // The menu is reached through the first object its "Print Color" item is attached to. If there
    // is none the list is empty, indexOf gives -1 and the next check stops the test.
    const qsizetype copy = file.indexOf(window.menuItem(QStringLiteral("MnuFile"), 3));
    ASSERT_GE(copy, 0);
    // The item has no index in the MnuFile array, so it is found by its position in the menu.
    EXPECT_EQ(file.value(copy + 1)->text(), QStringLiteral("Save Picture As ..."));
}

TEST_F(GraphFrmTest, MeanOnABarChartAsksFirst) {
    GraphFrm& window = plot({1500, 1620, 1560});
    trigger(window, "MnuBar", 0);
    // Graph type 3 is the bar chart here; 6 with style 1, further down, is the symbol plot.
    EXPECT_EQ(window.graph().properties().graphType, 3);

    // The answer has to be queued before the trigger, because the question is asked while the
    // command runs.
    ui.queueAnswer(platform::MessageResult::No);
    trigger(window, "MnuStats", 1);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].title, QStringLiteral("Running Graphs"));
    EXPECT_EQ(
        ui.messages()[0].text,
        QStringLiteral("Statistics Features are only available in Line or Symbol Plots. Should I switch over "
                       "to a symbol plot?"));
    EXPECT_EQ(ui.messages()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(ui.messages()[0].icon, platform::MessageIcon::Exclamation);
    // After "No" the command has no effect: the chart is still a bar chart, and neither the mask
    // nor the legend has a statistic.
    EXPECT_EQ(window.graph().properties().graphType, 3);
    EXPECT_EQ(window.graph().properties().overlayMask, 0);
    EXPECT_TRUE(legendNames(window).isEmpty());

    ui.queueAnswer(platform::MessageResult::Yes);
    trigger(window, "MnuStats", 1);
    EXPECT_EQ(window.graph().properties().graphType, 6);
    EXPECT_EQ(window.graph().properties().graphStyle, 1);
    // (1500 + 1620 + 1560) / 3 is 1560 seconds, or 26:00. After "Yes" the statistic is added at
    // once, without choosing it again.
    EXPECT_EQ(legendNames(window), QStringList{QStringLiteral("Mean: 26:00")});
    EXPECT_TRUE(chartOf(window).legend()->isVisible());

    // A line-family chart does not ask again.
    trigger(window, "MnuStats", 15);
    // Still the two questions from before: the chart is a symbol plot by now, so "All Stats"
    // applies directly.
    EXPECT_EQ(ui.messages().size(), 2);
    EXPECT_EQ(legendNames(window).size(), 5);
}

// One item works as a toggle, and its text names what the next press will do. The cleared titles
// are kept somewhere meanwhile, since the second press brings them back unchanged.
TEST_F(GraphFrmTest, ClearLabelsTwiceRestoresTheTitles) {
    GraphFrm& window = plot({1500, 1620});
    QAction* item = window.menuItem(QStringLiteral("MnuLabel"), 0);
    item->trigger();
    EXPECT_EQ(item->text(), QStringLiteral("Recall Labels"));
    EXPECT_TRUE(chartOf(window).title().isEmpty());
    EXPECT_TRUE(axis(window, Qt::Vertical)->titleText().isEmpty());
    item->trigger();
    EXPECT_EQ(item->text(), QStringLiteral("Clear Labels"));
    EXPECT_EQ(chartOf(window).title(), QStringLiteral("Morning 10k"));
    EXPECT_EQ(axis(window, Qt::Horizontal, 1)->titleText(), QStringLiteral("Log Entries"));
    EXPECT_EQ(axis(window, Qt::Vertical)->titleText(), QStringLiteral("Time (minutes)"));
}

TEST_F(GraphFrmTest, LabelFrmEditsTheChosenTitle) {
    GraphFrm& window = plot({1500, 1620});
    auto* labelFrm = window.findChild<graph::LabelFrm*>(QStringLiteral("LabelFrm"));
    auto* text = labelFrm->findChild<QLineEdit*>(QStringLiteral("labelText"));
    // A hidden label that holds the menu index of the title being edited. Its text has a leading
    // space before the number, which the comparison below includes.
    auto* passIndex = labelFrm->findChild<QLabel*>(QStringLiteral("PassIndex"));
    trigger(window, "MnuLabel", 2);
    EXPECT_TRUE(labelFrm->isVisible());
    EXPECT_EQ(labelFrm->windowTitle(), QStringLiteral("Graph Labels"));
    EXPECT_EQ(passIndex->text(), QStringLiteral(" 2"));
    EXPECT_FALSE(passIndex->isVisible());
    // The dialog opens with the current title, so the user edits it rather than starting from an
    // empty box.
    EXPECT_EQ(text->text(), QStringLiteral("Log Entries"));
    text->setText(QStringLiteral("Runs in May"));
    labelFrm->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    EXPECT_FALSE(labelFrm->isVisible());
    EXPECT_EQ(axis(window, Qt::Horizontal, 1)->titleText(), QStringLiteral("Runs in May"));

    trigger(window, "MnuLabel", 1);
    EXPECT_EQ(text->text(), QStringLiteral("Morning 10k"));
    text->setText(QStringLiteral("changed"));
    // Quit closes the dialog without applying the text: the chart title is still the old one.
    labelFrm->findChild<QPushButton*>(QStringLiteral("quit"))->click();
    EXPECT_FALSE(labelFrm->isVisible());
    EXPECT_EQ(chartOf(window).title(), QStringLiteral("Morning 10k"));
}

TEST_F(GraphFrmTest, YAxisLimitsRefusedUnlessMaxAboveMin) {
    GraphFrm& window = plot({1500, 1620});
    auto* yaxis = window.findChild<graph::YaxisFrm*>(QStringLiteral("YaxisFrm"));
    auto box = [yaxis](const char* name) { return yaxis->findChild<QLineEdit*>(QString::fromLatin1(name)); };
    trigger(window, "MnuYAxes", 2);
    ASSERT_TRUE(yaxis->isVisible());
    EXPECT_EQ(box("numTicks")->text(), QStringLiteral("5"));
    // Equal limits are the edge case, since Max has to be strictly greater than Min. The refusal
    // leaves the dialog open for a correction and the axis style at 0.
    box("Ymax")->setText(QStringLiteral("10"));
    box("Ymin")->setText(QStringLiteral("10"));
    yaxis->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].title, QStringLiteral("Y Axis Limits"));
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("The Y axis Max must be greater than the Min"));
    EXPECT_TRUE(yaxis->isVisible());
    EXPECT_EQ(window.graph().properties().yAxisStyle, 0);

    box("Ymax")->setText(QStringLiteral("30"));
    box("Ymin")->setText(QStringLiteral("20"));
    yaxis->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    EXPECT_FALSE(yaxis->isVisible());
    EXPECT_EQ(axis(window, Qt::Vertical)->min(), 20);
    EXPECT_EQ(axis(window, Qt::Vertical)->max(), 30);
    // Five ticks mean five steps, and the chart counts both ends: 20, 22, 24, 26, 28 and 30 make
    // six.
    EXPECT_EQ(axis(window, Qt::Vertical)->tickCount(), 6);

    // Emptied so that the 30 read below can only come from the limits in force, not from text left
    // in the box.
    box("Ymax")->clear();
    trigger(window, "MnuYAxes", 2); // user limits in force: the boxes show them
    EXPECT_EQ(box("Ymax")->text(), QStringLiteral("30"));
    EXPECT_EQ(box("Ymin")->text(), QStringLiteral("20"));
    yaxis->findChild<QPushButton*>(QStringLiteral("Quit"))->click();
    // Choosing item 1 drops the user limits. The highest value is 1620 seconds, 27 minutes, and
    // the top of the axis falls below 30 again.
    trigger(window, "MnuYAxes", 1);
    EXPECT_LT(axis(window, Qt::Vertical)->max(), 30);
}

TEST_F(GraphFrmTest, GridColorsAndHelpItems) {
    GraphFrm& window = plot({1500, 1620});
    // The grid lines of the vertical axis are the ones that run horizontally, so item 1 is the
    // horizontal grid and item 2 the vertical one.
    trigger(window, "MnuAxes", 1);
    EXPECT_TRUE(axis(window, Qt::Vertical)->isGridLineVisible());
    EXPECT_FALSE(axis(window, Qt::Horizontal)->isGridLineVisible());
    trigger(window, "MnuAxes", 2);
    EXPECT_FALSE(axis(window, Qt::Vertical)->isGridLineVisible());
    EXPECT_TRUE(axis(window, Qt::Horizontal)->isGridLineVisible());

    trigger(window, "MnuBackColor", 14);
    EXPECT_EQ(chartOf(window).backgroundBrush().color(), QColor(255, 255, 0));
    trigger(window, "mnuGridColor", 9);
    // The grid colour also colours the axis labels; index 9 is blue.
    EXPECT_EQ(axis(window, Qt::Vertical)->labelsColor(), QColor(0, 0, 255));
    trigger(window, "mnuDataColor", 2);
    // The data colour is stored per point as a palette index, not as an RGB value.
    EXPECT_EQ(window.graph().properties().point(2).color, 2);

    QAction* mono = window.findChild<QAction*>(QStringLiteral("MnuColorsMono"));
    EXPECT_EQ(mono->text(), QStringLiteral("Monochrome Graph"));
    // Monochrome makes the background white although yellow is still the chosen colour; the item's
    // text changes to offer the way back.
    mono->trigger();
    EXPECT_EQ(mono->text(), QStringLiteral("Color Graph"));
    EXPECT_EQ(chartOf(window).backgroundBrush().color(), QColor(Qt::white));

    trigger(window, "MnuHelp", 0);
    trigger(window, "MnuHelp", 1);
    ASSERT_EQ(help.requests().size(), 2);
    EXPECT_EQ(help.requests()[0].context, 0); // the keyword search
    EXPECT_EQ(help.requests()[1].context, 5110);
    EXPECT_EQ(help.requests()[1].helpFile, QStringLiteral("C:\\KALVORA\\KALVORA3.HLP"));

    trigger(window, "MnuFile", 5);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(plotter.window(), &window); // Exit only hides
}

TEST_F(GraphFrmTest, PrintsOnePagePdfInThePrintStyle) {
    GraphFrm& window = plot({1500, 1620, 1560}, true, QStringLiteral("Printed Runs"));
    // Item 1 prints in monochrome (print style 2), item 0 below in colour (print style 3).
    trigger(window, "MnuFile", 1);
    EXPECT_EQ(printer.calls(), 1);
    EXPECT_EQ(window.graph().properties().printStyle, 2);
    // The monochrome print leaves the window in colour.
    EXPECT_NE(chartOf(window).backgroundBrush().color(), QColor(Qt::white));
    const QString pdf = printer.path();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {pdf})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    // The "-" sends the extracted text to standard output. simplified() joins line breaks and runs
    // of spaces into single spaces, so the layout of the page does not affect the search.
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Printed Runs"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Time (minutes)"))) << text.toStdString();

    // The second print goes to the same path. A page count of one shows that it replaced the first
    // instead of being added to it.
    trigger(window, "MnuFile", 0);
    EXPECT_EQ(window.graph().properties().printStyle, 3);
    EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {pdf})
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
}

// A screen reader's press on a menu item returns before the item's dialog (here the print
// dialog, which runs an event loop of its own) opens, so the press never waits on the dialog.
TEST_F(GraphFrmTest, AScreenReadersPressReturnsBeforeTheDialogOpens) {
    const testsupport::ScreenReaderScope screenReader;
    GraphFrm& window = plot({1500, 1620, 1560});
    ASSERT_TRUE(testsupport::PressAsScreenReader(window.menuItem(QStringLiteral("MnuFile"), 0)));
    EXPECT_EQ(printer.calls(), 0) << "the print dialog came inside the press";
    // The press only queued the command; processing the events runs it, and the printer is called
    // now.
    QCoreApplication::processEvents();
    EXPECT_EQ(printer.calls(), 1);
}

TEST_F(GraphFrmTest, CopiesTheChartToTheClipboard) {
    GraphFrm& window = plot({1500, 1620});
    // Emptied first, so the picture checked below can only come from this copy.
    QApplication::clipboard()->clear();
    trigger(window, "MnuFile", 3);
    const QImage image = QApplication::clipboard()->image();
    EXPECT_EQ(image.size(), window.graph().size());
    EXPECT_EQ(ui.busyCalls(), 1); // the hourglass, once
    // A depth of 0 means the hourglass was also taken away again.
    EXPECT_EQ(ui.busyDepth(), 0);
    // The chart's background colour (Light Gray) is in the picture.
    EXPECT_EQ(image.pixelColor(2, image.height() / 2), QColor(192, 192, 192));
}

TEST_F(GraphFrmTest, SavesThePictureAsPngOrSvg) {
    GraphFrm& window = plot({1500, 1620}, true, QStringLiteral("Saved Runs"));
    QAction* save = window.findChild<QAction*>(QStringLiteral("MnuFileSavePicture"));
    // The scripted dialog returns file name and folder separately, the folder as a DOS path. The
    // picture is then looked for under the host folder that stands for drive C.
    ui.queueSaveFile(platform::SaveFileAnswer{QStringLiteral("RUNS.PNG"), QStringLiteral("C:\\PICTURES")});
    save->trigger();
    ASSERT_EQ(ui.saveRequests().size(), 1);
    EXPECT_TRUE(ui.saveRequests()[0].filter.contains(QStringLiteral("*.svg")));
    const QImage png(root.driveC() + QStringLiteral("/PICTURES/RUNS.PNG"));
    EXPECT_EQ(png.size(), window.graph().size());

    // The extension of the chosen name decides the format: .PNG gives a bitmap the size of the
    // graph, .svg a vector file.
    ui.queueSaveFile(platform::SaveFileAnswer{QStringLiteral("runs.svg"), QStringLiteral("C:\\PICTURES")});
    save->trigger();
    const QByteArray svg = testsupport::readAll(root.driveC() + QStringLiteral("/PICTURES/runs.svg"));
    EXPECT_TRUE(svg.contains("<svg")) << svg.left(200).constData();
    // The title is stored in the SVG as text, so it can be found in the bytes of the file.
    EXPECT_TRUE(svg.contains("Saved Runs"));
    // Neither save raised a message, so the one checked below belongs to the blocked folder.
    EXPECT_TRUE(ui.messages().isEmpty());

    // A folder that cannot be made (a file is in the way) is reported, naming the path.
    testsupport::writeAll(root.driveC() + QStringLiteral("/BLOCKED"), "file");
    ui.queueSaveFile(platform::SaveFileAnswer{QStringLiteral("X.PNG"), QStringLiteral("C:\\BLOCKED")});
    save->trigger();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].title, QStringLiteral("Save Picture As"));
    EXPECT_TRUE(ui.messages()[0].text.contains(QStringLiteral("C:\\BLOCKED\\X.PNG")));
}

TEST_F(GraphFrmTest, HoveringAPointFindsItsEntry) {
    GraphFrm& window = plot({1500, 1620, 1560});
    graph::RunGraph& view = window.graph();
    QChart& chart = chartOf(window);
    // The point goes through three coordinate systems: chart values (entry 2 at 27 minutes) to a
    // position in the chart, then to the scene, then to a pixel of the view.
    const QPointF onPoint = chart.mapToPosition(QPointF(2, 27), chart.series().front());
    const QPoint widgetPos = view.mapFromScene(chart.mapToScene(onPoint));
    EXPECT_EQ(view.entryAt(widgetPos), 2);
    // A point can be hit slightly off its centre: an offset of 3 by 2 pixels still finds it, 40
    // pixels below does not.
    EXPECT_EQ(view.entryAt(widgetPos + QPoint(3, 2)), 2);
    EXPECT_EQ(view.entryAt(widgetPos + QPoint(0, 40)), std::nullopt);
    EXPECT_EQ(view.entryAt(QPoint(1, 1)), std::nullopt);

    trigger(window, "MnuBar", 0); // a bar is hit anywhere along its height
    // The value 5 lies far below the top of the bar at 27, where a line or symbol plot would have
    // no point.
    const QPointF lowOnBar = chart.mapToPosition(QPointF(2, 5), chart.series().front());
    EXPECT_EQ(view.entryAt(view.mapFromScene(chart.mapToScene(lowOnBar))), 2);
}

TEST_F(GraphFrmTest, UnloadWritesTheSettingsAndTheNextLoadAppliesThem) {
    GraphFrm& window = plot({1500, 1620});
    trigger(window, "MnuSymbol", 7);
    trigger(window, "MnuBackColor", 15);
    EXPECT_FALSE(QFile::exists(iniPath)); // nothing is written before the unload
    // Closing unloads the window, unlike the Exit item, which only hides it.
    window.close();
    // The closed window is deleted through a posted event. No event loop runs in the test, so the
    // event is delivered by hand; until then the plotter would still have its window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(plotter.window(), nullptr);
    const QByteArray ini = testsupport::readAll(iniPath);
    EXPECT_TRUE(ini.contains("Symboldata=7\r\n")) << ini.constData();
    EXPECT_TRUE(ini.contains("Background=15\r\n"));

    // This plot builds a new window, so the values checked next must have come from the settings
    // file.
    GraphFrm& reloaded = plot({1500});
    EXPECT_EQ(reloaded.graph().properties().symbol, 7);
    EXPECT_EQ(reloaded.graph().properties().background, 15);
    trigger(reloaded, "MnuLine", 4);
    // Unloading through the plotter needs no event processing: the file can be read directly
    // afterwards.
    plotter.unload(); // the end of the program
    EXPECT_TRUE(testsupport::readAll(iniPath).contains("Thicklines=1\r\n"));
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The Totals window's bar chart read as a user reads it: labels that do not run into each other
// at any number of periods, and the bar under the pointer or the arrow keys named with its
// period and distance.
#include "analysis/windows/TotalsFrm.h"
#include "analysis/windows/TotalsChart.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using analysis::RunTotals;
using analysis::TotalsFrm;

// The sums of one run on the first of each of `months` months from January 2020: 10 to 16 km
// at 5:00 /km.
RunTotals monthlyRuns(int months) {
    RunTotals totals;
    for (int i = 0; i < months; ++i) {
        const double km = 10 + i % 7;
        totals.add({QDate(2020, 1, 1).addMonths(i), km * 300, km});
    }
    return totals;
}

TEST(ChooseBarLabels, TurnsAndThinsOnlyWhenTheLabelsWouldOverlap) {
    struct Row {
        int bars;
        double plotWidth, labelWidth, labelHeight;
        int step;
        bool turned;
    } const rows[] = {
        {10, 700, 50, 15, 1, false}, // 63 px a label: side by side
        {11, 720, 50, 15, 1, false}, // exactly room for the label and its padding
        {30, 600, 45, 15, 2, true},  // 19 px a bar: upright, every other one
        {100, 600, 45, 15, 5, true}, // 20 labels of 25 px
        {1000, 600, 45, 15, 44, true}, {0, 600, 45, 15, 1, false},
        {5, 0, 45, 15, 1, false}, // not laid out yet
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bars);
        const analysis::BarLabelLayout layout =
            analysis::ChooseBarLabels(row.bars, row.plotWidth, row.labelWidth, row.labelHeight);
        EXPECT_EQ(layout.step, row.step);
        EXPECT_EQ(layout.turned, row.turned);
    }
}

class TotalsFrmTest : public ::testing::Test {
protected:
    TotalsFrm window;

    QChartView& chartView() { return *window.findChild<QChartView*>(QStringLiteral("TotalsChart")); }
    std::string chosenBarText() {
        return window.findChild<QLabel*>(QStringLiteral("TotalsChosenBar"))->text().toStdString();
    }

    void show(int months) {
        window.setTotals(months == 0 ? RunTotals() : monthlyRuns(months),
                         QStringLiteral("C:\\KALVORA\\RUNLOG.TXT: %1 run(s)").arg(months));
        window.resize(700, 640);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents(); // the chart lays itself out and labels its axis
        QApplication::processEvents();
    }

    // The centre of a bar in the chart view's viewport.
    QPoint barCentre(int bar, double kilometres) {
        QChart& chart = *chartView().chart();
        const QPointF inChart = chart.mapToPosition(QPointF(bar, kilometres / 2), chart.series().front());
        return chartView().mapFromScene(chart.mapToScene(inChart));
    }
};

// Whatever the number of periods, each label shown is a period's whole label, and two labels
// never share the room of one: side by side each has its width, upright each has its height.
TEST_F(TotalsFrmTest, LabelsStayReadableAt10And30And100Periods) {
    for (const int months : {10, 30, 100}) {
        SCOPED_TRACE(months);
        show(months);
        QChart& chart = *chartView().chart();
        QAbstractAxis* axis = chart.axes(Qt::Horizontal).value(0);
        ASSERT_NE(axis, nullptr);
        QStringList shown;
        if (auto* categories = qobject_cast<QCategoryAxis*>(axis))
            shown = categories->categoriesLabels();
        else if (auto* bars = qobject_cast<QBarCategoryAxis*>(axis))
            shown = bars->categories();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.front(), QStringLiteral("2020-01"));
        for (const QString& label : shown)
            EXPECT_EQ(label.size(), 7) << label.toStdString();

        const QFontMetricsF metrics(axis->labelsFont());
        const bool upright = std::abs(std::abs(axis->labelsAngle()) - 90) < 1;
        const double extent =
            upright ? metrics.height() : metrics.horizontalAdvance(QStringLiteral("2020-01"));
        // The chart library elides a label that does not fit its share of the axis (one share
        // more than there are labels) less 4 px on each side.
        const double room = chart.plotArea().width() / (shown.size() + 1) - 8;
        EXPECT_GE(room, extent) << "labels elided: " << shown.size() << " labels in "
                                << chart.plotArea().width() << " px";
        window.hide();
    }
}

TEST_F(TotalsFrmTest, ThePointedOrChosenBarNamesItsPeriodAndDistance) {
    show(30);
    QWidget* viewport = chartView().viewport();
    QTest::mouseMove(viewport, barCentre(4, 14));
    EXPECT_EQ(chosenBarText(), "2020-05: 14.00 km in 1 run(s)");
    EXPECT_EQ(QToolTip::text().toStdString(), "2020-05: 14.00 km in 1 run(s)");

    chartView().setFocus();
    QTest::keyClick(&chartView(), Qt::Key_Right);
    EXPECT_EQ(chosenBarText(), "2020-06: 15.00 km in 1 run(s)");
    QTest::keyClick(&chartView(), Qt::Key_End);
    EXPECT_EQ(chosenBarText(), "2022-06: 11.00 km in 1 run(s)");
    QTest::keyClick(&chartView(), Qt::Key_Right); // the last stays chosen
    EXPECT_EQ(chosenBarText(), "2022-06: 11.00 km in 1 run(s)");
    QTest::keyClick(&chartView(), Qt::Key_Home);
    EXPECT_EQ(chosenBarText(), "2020-01: 10.00 km in 1 run(s)");
}

// Over decades of weeks a bar is narrower than a pixel: the bars still fill the plot in their
// colour, not in the faint tint of their outlines.
TEST_F(TotalsFrmTest, BarsNarrowerThanAPixelStayVisible) {
    show(1500);
    const QImage image = chartView().viewport()->grab().toImage();
    const QRectF plot = chartView()
                            .mapFromScene(chartView().chart()->mapToScene(chartView().chart()->plotArea()))
                            .boundingRect();
    const int row = barCentre(750, 10).y(); // below the shortest bar's top
    const QColor bars =
        qobject_cast<QAbstractBarSeries*>(chartView().chart()->series().front())->barSets().front()->color();
    int coloured = 0, pixels = 0;
    for (int x = int(plot.left()) + 2; x < int(plot.right()) - 2; ++x, ++pixels) {
        const QColor pixel = image.pixelColor(x, row);
        coloured += std::abs(pixel.red() - bars.red()) + std::abs(pixel.green() - bars.green()) +
                        std::abs(pixel.blue() - bars.blue()) <
                    60;
    }
    ASSERT_GT(pixels, 100);
    EXPECT_GT(coloured, pixels * 9 / 10) << coloured << " of " << pixels << " pixels in the bars' colour";
}

// The chart's inner area shares the chart's focus, and a screen reader speaks it: it says what
// the chart is and shows; the hint under it points at bars only when there are bars.
TEST_F(TotalsFrmTest, TheFocusedChartSaysWhatItShows) {
    const struct {
        int months;
        const char* description;
        const char* hint;
    } rows[] = {
        {3, "Distance per month: 3 bar(s), the arrow keys choose one",
         "Point at a bar, or Tab to the chart and use the arrow keys, to read its period and distance."},
        {0, "Distance per month: no runs to show", "There are no runs to show."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.months);
        show(row.months);
        QApplication::setActiveWindow(&window);
        chartView().setFocus();
        QWidget* inner = chartView().viewport();
        ASSERT_TRUE(inner->hasFocus());
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(inner);
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->text(QAccessible::Name).toStdString(), "Distance per period, bar chart");
        EXPECT_EQ(spoken->text(QAccessible::Description).toStdString(), row.description);
        chartView().clearFocus(); // no bar chosen: the hint speaks
        EXPECT_EQ(chosenBarText(), row.hint);
        window.hide();
    }
}

} // namespace

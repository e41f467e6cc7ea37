// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/windows/TotalsChart.h"

#include "platform/widgets/SpokenView.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace analysis {
namespace {

constexpr double LabelGap = 10;      // the chart library's padding on both sides of a label, and a pixel
constexpr double AxisAllowance = 80; // the Y axis and margins, before the chart has a layout
const QColor BarColor(32, 159, 223);
const QString SpokenName = QStringLiteral("Distance per period, bar chart");

QCategoryAxis* periodAxis(const QChart& chart) {
    const QList<QAbstractAxis*> axes = chart.axes(Qt::Horizontal);
    return axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis*>(axes.front());
}

} // namespace

BarLabelLayout ChooseBarLabels(int bars, double plotWidth, double labelWidth, double labelHeight) {
    if (bars <= 0 || plotWidth <= 0)
        return {};
    // The chart library gives each label an equal share of the axis, one share more than there
    // are labels, and elides a label wider than its share less its padding.
    const auto fits = [&](int step, double extent) {
        const int labels = (bars + step - 1) / step;
        return plotWidth / (labels + 1) >= extent + LabelGap;
    };
    if (fits(1, labelWidth))
        return {1, false};
    int step = 1;
    while (step < bars && !fits(step, labelHeight))
        ++step;
    return {step, true};
}

QString BarText(const PeriodTotal& total) {
    return QStringLiteral("%1: %2 km in %3 run(s)")
        .arg(total.label, QString::number(total.kilometres, 'f', 2))
        .arg(total.count);
}

TotalsChart::TotalsChart(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::StrongFocus); // the arrow keys choose a bar, as the pointer does
    setMouseTracking(true);
    platform::setSpokenView(*this, SpokenName, QString());
}

void TotalsChart::setTotals(const std::vector<PeriodTotal>& totals, const QString& title) {
    m_totals = totals;
    m_chosen.reset();
    m_pointerOnBar = false;
    m_layout = {};
    m_bars = new QBarSet(QStringLiteral("Distance (km)"));
    m_bars->setColor(BarColor);
    // Outlined in their own colour: the theme's light outline would leave bars narrower than a
    // pixel (a week's bar over decades) all but invisible.
    m_bars->setBorderColor(BarColor);
    m_bars->setSelectedColor(BarColor.darker(170));
    double longest = 0;
    for (const PeriodTotal& total : m_totals) {
        *m_bars << total.kilometres;
        longest = std::max(longest, total.kilometres);
    }
    auto* series = new QBarSeries;
    series->append(m_bars);
    series->setBarWidth(0.8); // with many periods a bar stays wider than a line
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(title);
    chart->legend()->hide();

    // A value axis with labels of its own, so that some bars may go without one: bar k sits at k.
    auto* axisX = new QCategoryAxis;
    axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisX->setStartValue(-0.5);
    axisX->setRange(-0.5, std::max<double>(1, double(m_totals.size())) - 0.5);
    axisX->setGridLineVisible(false);
    auto* axisY = new QValueAxis;
    axisY->setRange(0, longest > 0 ? longest * 1.1 : 1);
    axisY->applyNiceNumbers();
    axisY->setTitleText(QStringLiteral("km"));
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisX);
    series->attachAxis(axisY);

    connect(series, &QBarSeries::hovered, this, [this](bool over, int index) {
        m_pointerOnBar = over;
        choose(over ? std::optional<int>(index) : std::nullopt);
    });
    connect(chart, &QChart::plotAreaChanged, this, &TotalsChart::relabel);

    QChart* old = this->chart();
    setChart(chart);
    delete old;
    relabel();
    platform::setSpokenView(*this, SpokenName,
                            m_totals.empty() ? QStringLiteral("%1: no runs to show").arg(title)
                                             : QStringLiteral("%1: %2 bar(s), the arrow keys choose one")
                                                   .arg(title)
                                                   .arg(m_totals.size()));
    emit barChosen(QString());
}

QStringList TotalsChart::shownLabels() const {
    QCategoryAxis* axis = periodAxis(*chart());
    return axis ? axis->categoriesLabels() : QStringList();
}

// Chooses the labels for the plot's width as it is now; called again whenever the plot area
// changes, and changes the axis only when the choice does.
void TotalsChart::relabel() {
    QCategoryAxis* axis = periodAxis(*chart());
    if (!axis)
        return;
    const QFontMetricsF metrics(axis->labelsFont());
    double labelWidth = 0;
    for (const PeriodTotal& total : m_totals)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(total.label));
    const double plotWidth =
        chart()->plotArea().width() > 0 ? chart()->plotArea().width() : width() - AxisAllowance;
    const BarLabelLayout layout =
        ChooseBarLabels(int(m_totals.size()), plotWidth, labelWidth, metrics.height());
    if (layout.step == m_layout.step && layout.turned == m_layout.turned &&
        !axis->categoriesLabels().isEmpty())
        return;
    m_layout = layout;
    for (const QString& label : axis->categoriesLabels())
        axis->remove(label);
    for (int bar = 0; bar < int(m_totals.size()); bar += layout.step)
        axis->append(m_totals[std::size_t(bar)].label, bar);
    axis->setLabelsAngle(layout.turned ? -90 : 0);
}

void TotalsChart::choose(std::optional<int> bar) {
    if (m_chosen == bar)
        return;
    m_chosen = bar;
    m_bars->deselectAllBars();
    if (bar)
        m_bars->selectBar(*bar);
    emit barChosen(bar ? BarText(m_totals[std::size_t(*bar)]) : QString());
}

void TotalsChart::keyPressEvent(QKeyEvent* event) {
    const int last = int(m_totals.size()) - 1;
    if (last < 0)
        return QChartView::keyPressEvent(event);
    const int current = m_chosen.value_or(0);
    switch (event->key()) {
    case Qt::Key_Left:
        choose(std::max(0, current - 1));
        break;
    case Qt::Key_Right:
        choose(std::min(last, current + 1));
        break;
    case Qt::Key_Home:
        choose(0);
        break;
    case Qt::Key_End:
        choose(last);
        break;
    default:
        QChartView::keyPressEvent(event);
    }
}

// The tip follows the pointer while it is on a bar.
void TotalsChart::mouseMoveEvent(QMouseEvent* event) {
    QChartView::mouseMoveEvent(event); // the bars' hover comes first
    if (m_pointerOnBar && m_chosen)
        QToolTip::showText(event->globalPosition().toPoint(), BarText(m_totals[std::size_t(*m_chosen)]),
                           this);
    else
        QToolTip::hideText();
}

// The chosen bar shows where the focus is.
void TotalsChart::focusInEvent(QFocusEvent* event) {
    QChartView::focusInEvent(event);
    if (!m_chosen && !m_totals.empty())
        choose(0);
}

void TotalsChart::focusOutEvent(QFocusEvent* event) {
    QChartView::focusOutEvent(event);
    choose(std::nullopt);
}

} // namespace analysis

// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/windows/TotalsFrm.h"

#include "analysis/windows/TotalsChart.h"
#include "pace/TimeText.h"
#include "platform/widgets/HelpKeyFilter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace analysis {
namespace {

// Shows the log's sums per week, month or year as a table and a bar chart. The dialog keeps the
// sums it is given, so a change of period regroups them without another reading of the log. Both
// setTotals and the period box end in refresh, which groups the sums once and hands the same list
// to the grid and the chart; row r and bar r are therefore the same period. The chart answers with
// a signal that fills the line below it.
QString text(const std::string& value) {
    return QString::fromStdString(value).trimmed();
}

} // namespace

TotalsFrm::TotalsFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TotalsFrm"));
    platform::setHelpContext(this, HelpContext);
    setWindowTitle(QStringLiteral("Totals"));
    auto* layout = new QVBoxLayout(this);
    m_source = new QLabel(this);
    m_source->setObjectName(QStringLiteral("TotalsSource"));
    layout->addWidget(m_source);

    auto* choice = new QHBoxLayout;
    auto* periodLabel = new QLabel(QStringLiteral("&Sum per:"), this);
    m_period = new QComboBox(this);
    m_period->setObjectName(QStringLiteral("TotalsPeriod"));
    // The order matters: period() casts the entry's index to Period, so entries and enumerators
    // must stay in step.
    m_period->addItems({QStringLiteral("Week"), QStringLiteral("Month"), QStringLiteral("Year")});
    m_period->setCurrentIndex(1);
    m_period->setAccessibleName(QStringLiteral("Sum per"));
    periodLabel->setBuddy(m_period);
    choice->addWidget(periodLabel);
    choice->addWidget(m_period);
    choice->addStretch();
    layout->addLayout(choice);

    m_grid = new QTableWidget(0, 5, this);
    m_grid->setObjectName(QStringLiteral("TotalsGrid"));
    m_grid->setAccessibleName(QStringLiteral("Totals per period"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Period"), QStringLiteral("Runs"),
                                       QStringLiteral("Distance"), QStringLiteral("Time"),
                                       QStringLiteral("Average Pace")});
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->setMinimumSize(560, 180);
    layout->addWidget(m_grid);

    m_chart = new TotalsChart(this);
    m_chart->setObjectName(QStringLiteral("TotalsChart"));
    m_chart->setMinimumHeight(300);
    layout->addWidget(m_chart);
    m_chosenBar = new QLabel(this);
    m_chosenBar->setObjectName(QStringLiteral("TotalsChosenBar"));
    layout->addWidget(m_chosenBar);
    connect(m_chart, &TotalsChart::barChosen, this, [this](const QString& text) {
        // An empty text has two meanings. The chart stores its new totals before it sends the
        // signal, so its bar count tells an empty chart from one with no bar chosen.
        if (!text.isEmpty())
            m_chosenBar->setText(text);
        else if (m_chart->barCount() == 0)
            m_chosenBar->setText(QStringLiteral("There are no runs to show."));
        else
            m_chosenBar->setText(QStringLiteral("Point at a bar, or Tab to the chart and use the arrow "
                                                "keys, to read its period and distance."));
    });

    auto* quit = new QPushButton(QStringLiteral("Quit"), this);
    quit->setObjectName(QStringLiteral("TotalsQuit"));
    connect(quit, &QPushButton::clicked, this, &QDialog::hide);
    layout->addWidget(quit, 0, Qt::AlignRight);
    // Connected last, when the grid and the chart exist and the first period is set; connected
    // earlier, filling the box and setting its index would call refresh from within the
    // constructor.
    connect(m_period, &QComboBox::currentIndexChanged, this, &TotalsFrm::refresh);
}

Period TotalsFrm::period() const {
    return Period(m_period->currentIndex());
}

void TotalsFrm::setTotals(RunTotals totals, const QString& sourceText) {
    m_totals = std::move(totals);
    m_source->setText(sourceText);
    refresh();
}

void TotalsFrm::refresh() {
    const std::vector<PeriodTotal> totals = m_totals.byPeriod(period());
    // Also drops surplus rows when a coarser period is chosen, as when twelve months give way to
    // one year.
    m_grid->setRowCount(int(totals.size()));
    for (int r = 0; r < int(totals.size()); ++r) {
        const PeriodTotal& total = totals[std::size_t(r)];
        const QStringList cells = {total.label, QString::number(total.count),
                                   QString::number(total.kilometres, 'f', 2) + QStringLiteral(" km"),
                                   text(pace::FormatTime(total.seconds)),
                                   text(pace::FormatTime(AveragePace(total))) + QStringLiteral(" /km")};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                          : Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
    }
    // The box's text supplies the title, so Month gives «Distance per month». The call also makes
    // the chart send an empty barChosen, which resets the line below it.
    m_chart->setTotals(totals, QStringLiteral("Distance per %1").arg(m_period->currentText().toLower()));
}

} // namespace analysis

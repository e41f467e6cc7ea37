// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the Totals window with a run in each of N months (or weeks) for a screenshot; not a test.
//   totals_shots N [month|week] [bar]    bar: the bar to choose with the keyboard (0-based)
#include "analysis/windows/TotalsFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int count = app.arguments().value(1, QStringLiteral("30")).toInt();
    const bool weeks = app.arguments().value(2) == QLatin1String("week");
    analysis::RunTotals totals;
    for (int i = 0; i < count; ++i) {
        const double km = 30 + 25 * ((i * 7) % 11) / 10.0;
        const QDate date = weeks ? QDate(2022, 1, 5).addDays(7 * i) : QDate(2020, 1, 3).addMonths(i);
        totals.add({date, km * 310, km});
    }
    analysis::TotalsFrm window;
    window.findChild<QComboBox*>(QStringLiteral("TotalsPeriod"))->setCurrentIndex(weeks ? 0 : 1);
    window.setTotals(std::move(totals), QStringLiteral("C:\\KALVORA\\RUNLOG.TXT: %1 run(s)").arg(count));
    window.move(10, 10);
    window.show();
    if (app.arguments().size() > 3) {
        QWidget* chart = window.findChild<QWidget*>(QStringLiteral("TotalsChart"));
        chart->setFocus();
        for (int i = 0; i < app.arguments().value(3).toInt(); ++i)
            QTest::keyClick(chart, Qt::Key_Right);
    }
    return app.exec();
}

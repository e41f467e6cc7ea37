// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/windows/RacePredictorFrm.h"

#include "pace/TimeText.h"
#include "platform/widgets/HelpKeyFilter.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace analysis {

// Lays out the race predictor dialog and writes ready-made predictions into it. The constructor
// builds the labels and an empty grid; showPredictions then replaces the texts and the rows, so it
// can be called again for a new run. Times in seconds pass through PredictionText, which puts a
// dash where a model gave no value. The figures are kept nowhere but in the labels and cells.
QString PredictionText(std::optional<double> seconds) {
    return seconds ? QString::fromStdString(pace::FormatTime(*seconds)) : QStringLiteral("-");
}

RacePredictorFrm::RacePredictorFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RacePredictorFrm"));
    platform::setHelpContext(this, HelpContext);
    setWindowTitle(QStringLiteral("Race Predictor"));
    auto* layout = new QVBoxLayout(this);

    m_run = new QLabel(this);
    m_run->setObjectName(QStringLiteral("PredictorRun"));
    layout->addWidget(m_run);
    m_distances = new QLabel(this);
    m_distances->setObjectName(QStringLiteral("PredictorDistances"));
    layout->addWidget(m_distances);

    // No rows yet: showPredictions sets their number. The six columns must stay in the order in
    // which it builds its cells, as the two are matched by position alone.
    m_grid = new QTableWidget(0, 6, this);
    m_grid->setObjectName(QStringLiteral("PredictorGrid"));
    m_grid->setAccessibleName(QStringLiteral("Predicted times"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Distance"), QStringLiteral("Constant Pace"),
                                       QStringLiteral("Realistic Pace"), QStringLiteral("Riegel (1.06)"),
                                       QStringLiteral("Cameron"), QStringLiteral("Daniels VDOT")});
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(false); // Tab leaves the grid; the arrows walk its cells
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->setMinimumSize(640, 220);
    m_run->setBuddy(m_grid);
    layout->addWidget(m_grid);

    auto* note = new QLabel(
        QStringLiteral("Riegel: T = T0 (D/D0)^1.06. Cameron: his 1998 model. VDOT: Daniels and Gilbert's "
                       "oxygen-power model;\nthe time over each distance that gives the same VDOT."),
        this);
    note->setObjectName(QStringLiteral("PredictorNote"));
    layout->addWidget(note);

    auto* quit = new QPushButton(QStringLiteral("Quit"), this);
    quit->setObjectName(QStringLiteral("PredictorQuit"));
    // Hides the dialog instead of destroying it, so the controller's pointer stays valid and the
    // same window serves the next opening.
    connect(quit, &QPushButton::clicked, this, &QDialog::hide);
    layout->addWidget(quit, 0, Qt::AlignRight);
}

void RacePredictorFrm::showPredictions(const QString& runText, std::optional<double> vdot,
                                       const std::vector<RacePrediction>& rows,
                                       const QString& distancesText) {
    const QString vdotText = vdot ? QString::number(*vdot, 'f', 1) : QStringLiteral("-");
    // Both values go into one arg call, so a percent sign and digit in the run text can't be taken
    // for the second placeholder.
    m_run->setText(QStringLiteral("Reference run: %1    VDOT: %2").arg(runText.trimmed(), vdotText));
    m_distances->setText(distancesText);
    // The rows must exist before the cells are set: setItem has no effect for a row outside the
    // count.
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const RacePrediction& row = rows[std::size_t(r)];
        const QStringList cells = {QString::fromStdString(row.name),  PredictionText(row.constantPace),
                                   PredictionText(row.realisticPace), PredictionText(row.riegel),
                                   PredictionText(row.cameron),       PredictionText(row.daniels)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            // The grid takes ownership of the item and deletes the one it replaces, so repeated
            // calls don't pile up cells.
            m_grid->setItem(r, c, item);
        }
    }
}

} // namespace analysis

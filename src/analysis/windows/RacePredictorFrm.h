// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Race Predictor": the reference run's VDOT and, for each distance it is given (the distance
// grid's, or the standard race distances), the time under the main window's two models and
// under Riegel's, Cameron's and Daniels and Gilbert's, with a line that says which list the
// distances come from. Shows what it is given; the models are in analysis/RacePredictor.

#include "analysis/RacePredictor.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLabel;
class QTableWidget;

namespace analysis {

class RacePredictorFrm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 7030;

    explicit RacePredictorFrm(QWidget* parent = nullptr);

    // runText: the reference run as the user knows it, e.g. « 10.00 km in 26:58»; distancesText:
    // which list the rows' distances come from.
    void showPredictions(const QString& runText, std::optional<double> vdot,
                         const std::vector<RacePrediction>& rows, const QString& distancesText);

private:
    QLabel* m_run = nullptr;
    QLabel* m_distances = nullptr;
    QTableWidget* m_grid = nullptr;
};

// A predicted time as the grid shows it; "-" where the model gives none.
QString PredictionText(std::optional<double> seconds);

} // namespace analysis

#pragma once
// "Race Predictor": the reference run's VDOT and, for each distance of the distance grid, the
// time under the main window's two models and under Riegel's, Cameron's and Daniels and
// Gilbert's. Shows what it is given; the models are in analysis/RacePredictor.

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
    explicit RacePredictorFrm(QWidget* parent = nullptr);

    // runText: the reference run as the user knows it, e.g. « 10.00 km in 26:58».
    void showPredictions(const QString& runText, std::optional<double> vdot,
                         const std::vector<RacePrediction>& rows);

private:
    QLabel* m_run = nullptr;
    QTableWidget* m_grid = nullptr;
};

// A predicted time as the grid shows it; "-" where the model gives none.
QString PredictionText(std::optional<double> seconds);

} // namespace analysis

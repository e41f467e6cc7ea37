// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Fatigue Factor": the correction g fitted to the runs of the log or of a search, with its
// spread and the number of runs used, and a button that offers it to the main window as its
// pace correction. The fit is analysis/FatigueFit; the window only shows it.

#include "analysis/FatigueFit.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace analysis {

class FatigueFrm : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 7050;

    explicit FatigueFrm(QWidget* parent = nullptr);

    // The first source is the whole log, the others the stored searches.
    void setSources(const QStringList& searchNames);
    int source() const; // 0: the log, k: search k
    void showFit(const std::optional<FatigueFit>& fit, const QString& sourceText);
    // The chosen source could not be read (its message has been shown): nothing to offer.
    void showUnread(const QString& sourceName);

signals:
    void sourceChosen(int source);
    // The fitted correction as the main window's box takes it ("6.21%").
    void useCorrection(const QString& correctionText);

private:
    QComboBox* m_source = nullptr;
    QLabel* m_result = nullptr;
    QPushButton* m_use = nullptr;
    std::optional<FatigueFit> m_fit;
};

// The correction box's text for g: «6.21%».
QString CorrectionText(double g);

} // namespace analysis

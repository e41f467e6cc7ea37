// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The time calculator window: the readout and the keys of a TimeCalculator. It maps button clicks
// and typed keys (seen before the focused button gets them) to calculator keys, shows the display
// and the refusals, and runs the calculator's load reset each time it is opened.

#include "calculators/TimeCalculator.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace platform {
class UiServices;
} // namespace platform

namespace calculators {

class CalculatorFrm : public QDialog {
    Q_OBJECT
public:
    // The window has no help button: F1 reaches its help context through the program's help-key
    // filter.
    explicit CalculatorFrm(platform::UiServices& ui, QWidget* parent = nullptr);

    const TimeCalculator& calculator() const { return m_calculator; }
    // The objectName of a key's button: "Number0" ... "Number11" (10 is ":", 11 is "."),
    // "Operator0" ... "Operator5", "HMS", "mi2km", "km2mi", "Cancel", "CancelEntry".
    static QString controlName(CalculatorKey key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* addKey(CalculatorKey key);
    void press(CalculatorKey key);
    void refresh();

    platform::UiServices& m_ui;
    TimeCalculator m_calculator;
    QLabel* m_readout = nullptr;
    QPushButton* m_hms = nullptr;
};

} // namespace calculators

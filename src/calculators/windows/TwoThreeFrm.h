// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Two of Three" window: distance, time and pace boxes; Calculate fills the missing one
// (SolveTwoOfThree), Help opens its help topic, Quit hides the window and the boxes keep their texts.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class HelpService;
class UiServices;
} // namespace platform

namespace calculators {

class TwoThreeFrm : public QDialog {
    Q_OBJECT
public:
    TwoThreeFrm(platform::UiServices& ui, platform::HelpService& help, QString helpFile,
                QWidget* parent = nullptr);

private:
    QLineEdit* addBox(const QString& objectName, const QString& caption, int top);
    QPushButton* addButton(const QString& objectName, const QString& caption, int column);
    void solve();
    void tell(const QString& text);

    platform::UiServices& m_ui;
    platform::HelpService& m_help;
    QString m_helpFile;
    QLineEdit* m_distance = nullptr;
    QLineEdit* m_time = nullptr;
    QLineEdit* m_pace = nullptr;
};

} // namespace calculators

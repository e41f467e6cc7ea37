// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the three inputs, Calculate, the six results and the two prediction grids,
// and the menus that open every other window. The reference run, the settings groups and the
// lists live in the program's state, which it shares with those windows; the calculation
// itself lives in MainCalculation.

#include "mainwin/MainCalculation.h"
#include "settings/SettingsFile.h"
#include "state/AppContext.h"
#include "state/ProgramState.h"

#include <QFont>
#include <QHash>
#include <QMainWindow>

#include <functional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace mainwin {

class MainForm : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int CompactHeightTwips = 2150;
    static constexpr int ExpandedHeightTwips = 6800;

    MainForm(state::AppContext& context, state::ProgramState& state, QWidget* parent = nullptr);

    // The face the windows are laid out for: 8-point sans serif (the program sets it for all).
    static QFont programFont();

    bool isExpanded() const { return m_expanded; }

    // Connects a menu item (by its name) to the window it opens; items without a handler
    // stay disabled, and the gated ones are enabled only after the first accepted calculation.
    void setMenuHandler(const QString& menuName, std::function<void()> handler);
    QAction* menuAction(const QString& menuName) const { return m_actions.value(menuName); }

    // Refills DistanceBox's list from the standard distances in memory (the typed text stays).
    void refillDistanceBox();
    // Refills the grids from the lists in memory with the current reference run.
    void fillDistanceGrid();
    void fillTimeGrid();

    // Saves "General Information"; a failure is reported once, titled with the caller's window.
    void saveGeneralSettings(const QString& reportTitle);
    // Shows a failed settings write (if any) to the user.
    void reportSaveFailure(const QString& title, const settings::SaveResult& result);

    void calculate();
    // Puts a run into the time and distance boxes (kilometres) as if typed, then calculates.
    void enterRun(const QString& timeText, const QString& kilometresText);
    // Puts a correction into the pace-correction box as if typed; the next calculation uses it.
    void setCorrectionText(const QString& text);

signals:
    void calculationAccepted();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildInputFrame();
    void buildResults();
    void buildGrids();
    void buildMenus();
    void chainTabOrder();
    void setHeightTwips(int outerTwips);
    void placeOnScreen();
    void updateMenuState();
    void showStartupSettings();
    void showResults();
    void collectGeneralSettings();
    MainInputs readInputs() const;

    state::AppContext& m_context;
    state::ProgramState& m_state;
    bool m_expanded = false;

    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    QHash<QAction*, bool> m_available;

    QGroupBox* m_input = nullptr;
    QComboBox* m_distanceBox = nullptr;
    QRadioButton* m_kmButton = nullptr;
    QRadioButton* m_milesButton = nullptr;
    QLineEdit* m_timeRun = nullptr;
    QLineEdit* m_distCor = nullptr;
    QPushButton* m_calculateButton = nullptr;
    QPushButton* m_helpButton = nullptr;
    QLineEdit* m_kmDistBox = nullptr;
    QLineEdit* m_miDistBox = nullptr;
    QLineEdit* m_kmPaceBox = nullptr;
    QLineEdit* m_miPaceBox = nullptr;
    QLineEdit* m_kphBox = nullptr;
    QLineEdit* m_mphBox = nullptr;
    QTableWidget* m_distGrid = nullptr;
    QTableWidget* m_timeGrid = nullptr;
    QRadioButton* m_gridKmButton = nullptr;
    QRadioButton* m_gridMiButton = nullptr;
    QList<QWidget*> m_expandedOnly; // the results and grids, shown once the window grows
};

} // namespace mainwin

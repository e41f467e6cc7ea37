#pragma once
// The main window: the three inputs, Calculate, the six results and the two prediction grids,
// and the menus that open every other window. It owns the reference run and the settings
// groups loaded at start-up; the calculation itself lives in MainCalculation.

#include "mainwin/AppContext.h"
#include "mainwin/MainCalculation.h"
#include "settings/GeneralSettings.h"
#include "settings/LogSettings.h"
#include "settings/SearchStore.h"
#include "settings/ValueList.h"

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

    explicit MainForm(AppContext& context, QWidget* parent = nullptr);

    // The face the windows are laid out for: 8-point sans serif (the program sets it for all).
    static QFont programFont();

    AppContext& context() { return m_context; }
    const ReferenceRun& run() const { return m_run; }
    bool hasCalculated() const { return m_calculated; }
    bool isExpanded() const { return m_expanded; }

    settings::GeneralSettings& general() { return m_general; }
    settings::LogSettings& logSettings() { return m_logSettings; }
    QList<settings::SearchDefinition>& searches() { return m_searches; }
    settings::ValueList& courses() { return m_courses; }
    settings::ValueList& distanceGridList() { return m_distanceGridList; }
    settings::ValueList& timeGridList() { return m_timeGridList; }

    // Connects a menu item (by its name) to the window it opens; items without a handler
    // stay disabled, and the gated ones are enabled only after the first accepted calculation.
    void setMenuHandler(const QString& menuName, std::function<void()> handler);
    QAction* menuAction(const QString& menuName) const { return m_actions.value(menuName); }

    // Reloads the standard distances from the settings file and refills DistanceBox's list.
    void reloadCourses();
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
    void loadStartupSettings();
    void showResults();
    void collectGeneralSettings();
    MainInputs readInputs() const;

    AppContext& m_context;
    ReferenceRun m_run;
    bool m_calculated = false;
    bool m_expanded = false;

    settings::GeneralSettings m_general;
    settings::LogSettings m_logSettings;
    QList<settings::SearchDefinition> m_searches;
    settings::ValueList m_courses;
    settings::ValueList m_distanceGridList;
    settings::ValueList m_timeGridList;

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

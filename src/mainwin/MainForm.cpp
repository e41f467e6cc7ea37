// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwin/MainForm.h"

#include "mainwin/AboutBoxFrm.h"
#include "mainwin/PredictionGrids.h"
#include "mainwin/WindowWiring.h"
#include "platform/widgets/AssistedCommand.h"
#include "platform/widgets/HelpKeyFilter.h"
#include "platform/widgets/ModalWindow.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/WindowFrame.h"
#include "state/SaveFailureReport.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>

namespace mainwin {
namespace {

// The outer heights include the caption and the menu bar; this is their share in twips.
constexpr int CaptionAndMenuTwips = 6800 - 6192;
// The result boxes and the grids both end at 4635 twips (2985 + 1650 and 120 + 4515), which leaves
// 117 on the right against 120 on the left.
constexpr int ClientWidthTwips = 4752;

// The results sit between the input frame (bottom 1500) and DistGrid (top 2940), with the
// heading above the grid; rows of 315 twips hold an 8-point line edit without clipping.
constexpr int ResultHeadsTop = 1500;
constexpr int ResultHeadsHeight = 225;
// The rows start where the headings end: 1500 + 225.
constexpr int ResultRowsTop = 1725;
// The third row ends at 1725 + 2 * 330 + 315 = 2700, just above the first grid's heading at 2940 -
// 225 = 2715. A larger pitch or box height would run into that heading.
constexpr int ResultRowPitch = 330;
constexpr int ResultBoxHeight = 315;
constexpr int DistGridTop = 2940;
// The first grid ends at 2940 + 1230 = 4170 and this grid's heading starts at 4455 - 225 = 4230,
// so 60 twips stay free between them.
constexpr int TimeGridTop = 4455;
constexpr int GridHeight = 1230;
constexpr int GridHeadingHeight = 225;

// One row of the menu table. With isMenu set it becomes a menu, in the menu bar or inside its
// parent; a caption of "-" makes a separator, and the rest are plain actions. A plain action needs
// a parent, because buildMenus() adds it to the menu found under that name.
struct MenuItem {
    const char* name;
    const char* caption;
    const char* parent; // nullptr for the menu bar
    bool isMenu;
    bool gated; // enabled only after the first accepted calculation
};

// The order matters twice: it is the order on screen, and a menu must come before its own items,
// since buildMenus() looks the parent up among the menus already made. The names are the keys that
// setMenuHandler() is called with.
const MenuItem MenuItems[] = {
    {"mnuFile", "&File", nullptr, true, false},
    {"MnuNotepad", "&Send Statistics to File ...", "mnuFile", false, true},
    {"MnuImportRun", "&Import Run ...", "mnuFile", false, false},
    {"mnuFileExit", "E&xit", "mnuFile", false, false},
    {"MnuCustom", "&Customize", nullptr, true, false},
    {"MnuCommonDist", "&Common Distances", "MnuCustom", true, false},
    {"MnuCommonAdd", "&Add Entry ...", "MnuCommonDist", false, false},
    {"MnuCommonSub", "&Remove Entry ...", "MnuCommonDist", false, false},
    {"MnuDistTable", "&Distance Grid", "MnuCustom", true, true},
    {"MnuDistAdd", "&Add Entry ...", "MnuDistTable", false, false},
    {"MnuDistRemove", "&Remove Entry ...", "MnuDistTable", false, false},
    {"MnuTimeTable", "&Time Grid", "MnuCustom", true, true},
    {"MnuTimeAdd", "&Add Entry ...", "MnuTimeTable", false, false},
    {"MnuTimeRemove", "&Remove Entry ...", "MnuTimeTable", false, false},
    {"MnuLogInfo", "&Log Book Settings...", "MnuCustom", false, true},
    {"MnuRlog", "&Log Book", nullptr, true, false},
    {"MnuViewLog", "&View Running Log", "MnuRlog", false, false},
    {"mnuUpdateLog", "&Update Running Log ...", "MnuRlog", false, true},
    {"MnuNone", "-", "MnuRlog", false, false},
    {"mnuSrchLog", "&Search Running Log  ...", "MnuRlog", false, false},
    {"MnuSearchNew", "&Add Search ...", "MnuRlog", false, false},
    {"MnuSearchEdit", "&Edit  Search ...", "MnuRlog", false, false},
    {"MnuSearchDelete", "&Remove Search ...", "MnuRlog", false, false},
    {"MnuRunnerNone", "-", "MnuRlog", false, false},
    {"MnuImportLog", "&Import Runs into Log ...", "MnuRlog", false, false},
    {"MnuExportLog", "Export Log as &CSV ...", "MnuRlog", false, false},
    {"MnuExportSearch", "Export Search &Listing as CSV ...", "MnuRlog", false, false},
    {"MnuTotals", "&Totals ...", "MnuRlog", false, false},
    {"MnuFatigue", "&Fatigue Factor ...", "MnuRlog", false, false},
    {"MnuMisc", "&Misc", nullptr, true, false},
    {"MnuCalculator", "Time &Calculator ...", "MnuMisc", false, false},
    {"MnuTwoOfThree", "&Two of Three ...", "MnuMisc", false, false},
    {"MnuPredictor", "&Race Predictor ...", "MnuMisc", false, true},
    {"mnuHelp", "&Help", nullptr, true, false},
    {"helpc", "&Contents...", "mnuHelp", false, false},
    {"MnuSrchHelp", "&Search For Help On...", "mnuHelp", false, false},
    {"tmp", "-", "mnuHelp", false, false},
    {"mnuHelpAbout", "&About Kalvora ...", "mnuHelp", false, false},
};

// Labels beside a box are given about the box's height, so the default vertical centring puts
// caption and content on one line.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                  int height, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label =
        platform::createLabelTwips(parent, QString::fromLatin1(name), text, left, top, width, height);
    label->setAlignment(alignment);
    return label;
}

// Filled by the program only, but a tab stop all the same: a keyboard or screen-reader user
// reaches the results the way everyone else reads them.
QLineEdit* makeResultBox(QWidget* parent, const char* name, const QString& description, int left, int top) {
    auto* box = platform::createChildTwips<QLineEdit>(parent, name, left, top, 1650, ResultBoxHeight);
    box->setAccessibleName(description);
    return box;
}

// Makes an empty three-column grid for display only; FillGrid() supplies the contents. Both grids
// share this setup, so a change here shows in both.
QTableWidget* makeGrid(QWidget* parent, const char* name, const QString& description, int top) {
    auto* grid = platform::createChildTwips<QTableWidget>(parent, name, 120, top, 4515, GridHeight);
    grid->setColumnCount(3);
    grid->verticalHeader()->hide();
    // Row height follows the font, with 4 pixels to spare, and applies although the vertical
    // header itself is hidden.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    // The head row is fixed above the rows that scroll; it looks like the grid's grey row 0.
    QHeaderView* head = grid->horizontalHeader();
    head->setFixedHeight(grid->verticalHeader()->defaultSectionSize());
    head->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    head->setSectionsClickable(false);
    head->setHighlightSections(false);
    grid->setStyleSheet(QStringLiteral("QTableWidget { background-color: cyan; }"
                                       "QHeaderView::section { background-color: rgb(192, 192, 192);"
                                       " border: none; border-right: 1px solid gray;"
                                       " border-bottom: 1px solid gray; padding-left: 2px; }"));
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->setTextElideMode(Qt::ElideNone); // a long name is cut by its column, not shortened
    // One tab stop: Tab leaves the grid instead of walking its cells for ever.
    grid->setTabKeyNavigation(false);
    grid->setAccessibleName(description);
    return grid;
}

} // namespace

// The order of the steps matters. The widgets must exist before the tab chain; setHeightTwips()
// needs the menu bar's height and the full list of widgets to hide; placeOnScreen() needs the
// width set there. The wire functions come last because setMenuHandler() looks up actions made by
// buildMenus(). The context and the state are kept by reference and must outlive the window.
MainForm::MainForm(state::AppContext& context, state::ProgramState& state, QWidget* parent)
    : QMainWindow(parent), m_context(context), m_state(state) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Kalvora 3.0"));
    setWindowFlags(platform::windowFrame(platform::CaptionButtons::MinimizeAndClose));
    platform::setHelpContext(this, 100);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("MainFormClient"));
    // A plain child widget paints its palette's Window colour only with this switched on; without
    // it the white below would not show.
    client->setAutoFillBackground(true);
    QPalette white = client->palette();
    white.setColor(QPalette::Window, Qt::white);
    client->setPalette(white);
    setCentralWidget(client);

    buildInputFrame();
    buildResults();
    buildGrids();
    buildMenus();
    chainTabOrder();

    // close() goes through closeEvent(), so leaving by the menu saves the settings just as the
    // caption button does.
    setMenuHandler(QStringLiteral("mnuFileExit"), [this] { close(); });
    setMenuHandler(QStringLiteral("helpc"), [this] { m_context.help.showContext(m_context.helpFile, 100); });
    setMenuHandler(QStringLiteral("MnuSrchHelp"),
                   [this] { m_context.help.searchKeyword(m_context.helpFile, QStringLiteral(" ")); });
    setMenuHandler(QStringLiteral("mnuHelpAbout"), [this] {
        // Made afresh at each opening: it shows the host's figures of that moment.
        auto* about = new AboutBoxFrm(this);
        // Without this, each opening would leave one more hidden dialog behind, owned by the main
        // window until the program ends.
        about->setAttribute(Qt::WA_DeleteOnClose);
        platform::showModal(about);
    });

    setHeightTwips(CompactHeightTwips);
    placeOnScreen();
    showStartupSettings();
    wireListEditors(*this, m_context, m_state);
    wireRunLog(*this, m_context, m_state);
    wireCalculators(*this, m_context);
    wireSearches(*this, m_context, m_state);
    wireImports(*this, m_context, m_state);
    wireAnalyses(*this, m_context, m_state);
    updateMenuState();
}

QFont MainForm::programFont() {
    return QFont(QStringLiteral("MS Sans Serif"), 8);
}

// Positions inside the frame count from the frame's own corner, not the window's. The frame ends
// at 15 + 1485 = 1500 twips, where the result headings begin.
void MainForm::buildInputFrame() {
    QWidget* client = centralWidget();
    m_input = platform::createChildTwips<QGroupBox>(client, "input", 90, 15, 4575, 1485);
    m_input->setTitle(QStringLiteral("Input"));
    platform::setHelpContext(m_input, 2000);

    auto* distanceLabel = makeLabel(m_input, "Label11", QStringLiteral("Distance"), 120, 300, 840, 315);
    m_distanceBox = platform::createChildTwips<QComboBox>(m_input, "DistanceBox", 960, 285, 1560, 330);
    m_distanceBox->setEditable(true);
    // Qt would otherwise add typed text to the list on Return; the list is to hold the standard
    // distances alone.
    m_distanceBox->setInsertPolicy(QComboBox::NoInsert);
    // No completion: "10" must stay "10" and not become the standard distance "10 miles".
    m_distanceBox->setCompleter(nullptr);
    distanceLabel->setBuddy(m_distanceBox);
    m_distanceBox->setAccessibleName(QStringLiteral("Distance"));
    // The box reports its editor as the focused object: a screen reader speaks the editor.
    m_distanceBox->lineEdit()->setAccessibleName(QStringLiteral("Distance"));
    platform::setHelpContext(m_distanceBox, 2010);

    m_kmButton = platform::createChildTwips<QRadioButton>(m_input, "kmbutton", 2640, 300, 780, 315);
    m_kmButton->setText(QStringLiteral("Km"));
    m_kmButton->setChecked(true);
    m_milesButton = platform::createChildTwips<QRadioButton>(m_input, "mbutton", 3450, 300, 1050, 315);
    m_milesButton->setText(QStringLiteral("Miles"));
    platform::setHelpContext(m_kmButton, 110);
    platform::setHelpContext(m_milesButton, 110);

    auto* timeLabel = makeLabel(m_input, "Label12", QStringLiteral("Time"), 120, 690, 840, 315);
    m_timeRun = platform::createChildTwips<QLineEdit>(m_input, "TimeRun", 960, 675, 1200, 330);
    // A design value only: showStartupSettings() puts the saved time over it before the window is
    // shown.
    m_timeRun->setText(QStringLiteral("26:58.38"));
    timeLabel->setBuddy(m_timeRun);
    m_timeRun->setAccessibleName(QStringLiteral("Time"));
    platform::setHelpContext(m_timeRun, 2020);

    auto* correctionLabel =
        makeLabel(m_input, "Label2", QStringLiteral("Pace Correction "), 2250, 690, 1500, 315);
    m_distCor = platform::createChildTwips<QLineEdit>(m_input, "DistCor", 3750, 675, 720, 330);
    // Unlike time, distance and unit, the correction is not among the settings loaded at the start
    // or collected on saving, so each start begins with 5 %, read as 5 / 100 = 0.05.
    m_distCor->setText(QStringLiteral("5%"));
    correctionLabel->setBuddy(m_distCor);
    m_distCor->setAccessibleName(QStringLiteral("Pace Correction"));
    platform::setHelpContext(m_distCor, 2030);

    m_calculateButton = platform::createChildTwips<QPushButton>(m_input, "Calculate", 960, 1065, 1500, 345);
    m_calculateButton->setText(QStringLiteral("Calculate"));
    // Qt presses a default button on its own only inside a QDialog. In this main window, Return
    // from another control reaches keyPressEvent(), which calls calculate() directly.
    m_calculateButton->setDefault(true);
    m_calculateButton->setAutoDefault(true);
    connect(m_calculateButton, &QPushButton::clicked, this, &MainForm::calculate);

    m_helpButton = platform::createChildTwips<QPushButton>(m_input, "Command1", 2700, 1065, 1500, 345);
    m_helpButton->setText(QStringLiteral("Help"));
    // Return on the focused Help button presses it, as on any command button but the default.
    m_helpButton->setAutoDefault(true);
    connect(m_helpButton, &QPushButton::clicked, this,
            [this] { m_context.help.showContext(m_context.helpFile, 2000); });
}

// Lays out a table of three rows and two unit columns. Everything made here is listed in
// m_expandedOnly, so that setHeightTwips() can show and hide it with the lower half of the window.
void MainForm::buildResults() {
    QWidget* client = centralWidget();
    const Qt::Alignment centre = Qt::AlignCenter;
    const auto rowTop = [](int row) { return ResultRowsTop + row * ResultRowPitch; };
    // This assignment starts the list afresh, while buildGrids() appends to it; buildResults()
    // must therefore run first, or the grids would drop out of the list and stay visible in the
    // compact window.
    m_expandedOnly = {
        makeLabel(client, "Label4", QStringLiteral("Kilometers"), 1200, ResultHeadsTop, 1650,
                  ResultHeadsHeight, centre),
        makeLabel(client, "Label3", QStringLiteral("Miles"), 2985, ResultHeadsTop, 1650, ResultHeadsHeight,
                  centre),
        makeLabel(client, "Label7", QStringLiteral("Distance"), 120, rowTop(0), 1050, ResultBoxHeight),
        makeLabel(client, "Label5", QStringLiteral("Pace"), 120, rowTop(1), 1050, ResultBoxHeight),
        makeLabel(client, "Label6", QStringLiteral("Speed"), 120, rowTop(2), 1050, ResultBoxHeight),
    };
    m_kmDistBox =
        makeResultBox(client, "kmdistbox", QStringLiteral("Distance in kilometres"), 1200, rowTop(0));
    m_miDistBox = makeResultBox(client, "midistbox", QStringLiteral("Distance in miles"), 2985, rowTop(0));
    m_kmPaceBox = makeResultBox(client, "kmpacebox", QStringLiteral("Pace per kilometre"), 1200, rowTop(1));
    m_miPaceBox = makeResultBox(client, "mipacebox", QStringLiteral("Pace per mile"), 2985, rowTop(1));
    m_kphBox =
        makeResultBox(client, "kphbox", QStringLiteral("Speed in kilometres per hour"), 1200, rowTop(2));
    m_mphBox = makeResultBox(client, "mphbox", QStringLiteral("Speed in miles per hour"), 2985, rowTop(2));
    m_expandedOnly << m_kmDistBox << m_miDistBox << m_kmPaceBox << m_miPaceBox << m_kphBox << m_mphBox;
}

// Makes both grids with their headings and the unit buttons that belong to the time grid alone.
// Widgets added to the lower half must also join m_expandedOnly, or they would stay visible when
// the window is compact.
void MainForm::buildGrids() {
    QWidget* client = centralWidget();
    auto* distLabel = makeLabel(client, "Label9", QStringLiteral("Time for Various Distances"), 120,
                                DistGridTop - GridHeadingHeight, 4515, GridHeadingHeight, Qt::AlignCenter);
    m_distGrid = makeGrid(client, "DistGrid", QStringLiteral("Time for Various Distances"), DistGridTop);
    distLabel->setBuddy(m_distGrid);
    auto* timeLabel = makeLabel(client, "Label10", QStringLiteral("Distances for Various Times"), 120,
                                TimeGridTop - GridHeadingHeight, 4515, GridHeadingHeight, Qt::AlignCenter);
    m_timeGrid = makeGrid(client, "TimeGrid", QStringLiteral("Distances for Various Times"), TimeGridTop);
    timeLabel->setBuddy(m_timeGrid);

    // 4455 + 1230 + 60 = 5745; the buttons end at 6030.
    const int unitsTop = TimeGridTop + GridHeight + 60;
    m_gridKmButton =
        platform::createChildTwips<QRadioButton>(client, "gridkmbutton", 1500, unitsTop, 900, 285);
    m_gridKmButton->setText(QStringLiteral("Km"));
    // Checked before the toggled signal is connected further down, so this does not call
    // fillTimeGrid() while the window is still being built.
    m_gridKmButton->setChecked(true);
    m_gridMiButton =
        platform::createChildTwips<QRadioButton>(client, "gridmibutton", 2550, unitsTop, 1050, 285);
    m_gridMiButton->setText(QStringLiteral("Miles"));
    m_expandedOnly << distLabel << m_distGrid << timeLabel << m_timeGrid << m_gridKmButton << m_gridMiButton;
    // A group of their own: auto-exclusion looks at every radio button below their parent, the
    // input frame's too, so without it a click on "Miles" left "Km" selected as well.
    auto* gridUnits = new QButtonGroup(this);
    gridUnits->addButton(m_gridKmButton);
    gridUnits->addButton(m_gridMiButton);
    // On the state change, not the click: the keyboard's arrows and an accessibility toggle
    // change the unit without clicking. "Km" toggles on every change of either button.
    connect(m_gridKmButton, &QRadioButton::toggled, this, &MainForm::fillTimeGrid);

    // Design contents until the first calculation: the header rows.
    FillGrid(m_distGrid, DistanceGridRows(m_state.run(), {}));
    FillGrid(m_timeGrid, TimeGridRows(m_state.run(), {}, true));
}

// Reading order: the inputs, the results row by row, the grids, the grid's unit. The hidden
// lower half is out of the chain until the window grows (hidden widgets take no focus).
void MainForm::chainTabOrder() {
    const QList<QWidget*> chain{m_distanceBox,     m_kmButton,    m_milesButton, m_timeRun,   m_distCor,
                                m_calculateButton, m_helpButton,  m_kmDistBox,   m_miDistBox, m_kmPaceBox,
                                m_miPaceBox,       m_kphBox,      m_mphBox,      m_distGrid,  m_timeGrid,
                                m_gridKmButton,    m_gridMiButton};
    // Starts at 1 because each step links a widget to the one before it. A new input or result has
    // to be put into the chain at its reading position, or its place in the Tab order is left to
    // the order of creation.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// Turns the table into menus and actions in one pass and files them by name in m_menus and
// m_actions. The other menu methods rely on each table row having an action there, so this must
// run before setMenuHandler() and updateMenuState().
void MainForm::buildMenus() {
    for (const MenuItem& item : MenuItems) {
        const QString name = QString::fromLatin1(item.name);
        const QString caption = QString::fromLatin1(item.caption);
        QAction* action = nullptr;
        if (item.isMenu) {
            // The parent's menu is already in m_menus because its row stands earlier in the table.
            QMenu* menu = item.parent ? m_menus.value(QString::fromLatin1(item.parent))->addMenu(caption)
                                      : menuBar()->addMenu(caption);
            menu->setObjectName(name);
            m_menus.insert(name, menu);
            action = menu->menuAction();
        } else {
            QMenu* parentMenu = m_menus.value(QString::fromLatin1(item.parent));
            action =
                caption == QLatin1String("-") ? parentMenu->addSeparator() : parentMenu->addAction(caption);
        }
        action->setObjectName(name);
        m_actions.insert(name, action);
        // Only ungated menus start as available. Plain items wait for setMenuHandler(), so an item
        // nobody has wired stays grey; a gated menu's entry is not used, since updateMenuState()
        // works it out from the items inside.
        m_available.insert(action, item.isMenu && !item.gated);
    }
    m_actions.value(QStringLiteral("MnuNotepad"))->setProperty("helpContext", 220);
    m_actions.value(QStringLiteral("MnuCalculator"))->setProperty("helpContext", 300);
    m_actions.value(QStringLiteral("MnuTwoOfThree"))->setProperty("helpContext", 320);
}

// Gives an item its action and makes it available. The handler is moved into the connection, so
// whatever it captures by reference must live as long as the window. A second call for the same
// item adds another handler instead of replacing the first, and both would then run.
void MainForm::setMenuHandler(const QString& menuName, std::function<void()> handler) {
    QAction* action = m_actions.value(menuName);
    Q_ASSERT(action);
    // The assertion is gone in a release build; there an unknown name is ignored instead of being
    // used as a null action.
    if (!action)
        return;
    connect(action, &QAction::triggered, this,
            [this, handler = std::move(handler)] { platform::runCommand(this, handler); });
    m_available.insert(action, true);
    // Shows the change at once. A gated item still stays grey until the first accepted
    // calculation.
    updateMenuState();
}

// Works out each item's enabled state again from m_available and hasCalculated(), so it can be
// called at any time and as often as needed. It has to run after a change to either of them, as in
// setMenuHandler() and calculate().
void MainForm::updateMenuState() {
    for (const MenuItem& item : MenuItems) {
        const QString name = QString::fromLatin1(item.name);
        QAction* action = m_actions.value(name);
        if (action->isSeparator())
            continue;
        bool available = m_available.value(action);
        if (item.isMenu && item.gated) {
            // A grid menu is worth opening once one of its items has a window.
            available = false;
            // One available child is enough to open the menu. "MnuDistTable", for example, counts
            // as available as soon as "MnuDistAdd" or "MnuDistRemove" has a handler.
            for (QAction* child : m_menus.value(name)->actions())
                available = available || m_available.value(child);
        }
        // Two conditions meet here: there is something to run, and, for gated rows, there is a
        // result to run it on.
        action->setEnabled(available && (!item.gated || m_state.hasCalculated()));
    }
}

// Switches between the compact and the expanded window. The argument is an outer height, and only
// the exact value ExpandedHeightTwips shows the lower half; another height would resize the window
// but keep those widgets hidden.
void MainForm::setHeightTwips(int outerTwips) {
    // The nominal caption and menu share, 6800 - 6192 = 608 twips, is taken off and the real menu
    // bar height added below, so a taller menu bar does not cut into the contents. An outer height
    // of 6800 leaves 6192 twips, enough for the unit buttons that end at 6030.
    const int clientHeight = platform::twips(this, outerTwips - CaptionAndMenuTwips);
    const int width = platform::twips(this, ClientWidthTwips);
    setFixedSize(width, menuBar()->sizeHint().height() + clientHeight);
    m_expanded = outerTwips == ExpandedHeightTwips;
    for (QWidget* widget : m_expandedOnly)
        widget->setVisible(m_expanded);
}

void MainForm::placeOnScreen() {
    // The primary screen is the fallback; with no screen at all the window stays where the system
    // puts it.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const int outerHeight = platform::twips(this, CompactHeightTwips);
    move((area.width() - width()) / 4, (area.height() - outerHeight) / 20);
}

// Copies the saved time, distance and unit into the inputs, the reverse of
// collectGeneralSettings(). A setting added to one of the two needs its counterpart in the other,
// or it would be lost between runs.
void MainForm::showStartupSettings() {
    const settings::GeneralSettings& general = m_state.general();
    m_timeRun->setText(general.mainTime);
    m_distanceBox->setEditText(general.mainDist);
    m_kmButton->setChecked(general.unitsKm);
    // For miles this line does the work. Qt does not let the checked button of an exclusive pair
    // be unchecked directly, so "Km" goes off only when "Miles" is switched on here.
    m_milesButton->setChecked(!general.unitsKm);
    refillDistanceBox();
}

// Also called when the list of standard distances is edited, so it must not disturb what the user
// has typed.
void MainForm::refillDistanceBox() {
    const QString typed = m_distanceBox->currentText();
    m_distanceBox->clear();
    m_distanceBox->addItems(m_state.courses().names());
    // Put back last: clear() empties the editor, and adding items to an empty box selects the
    // first one and writes its name there.
    m_distanceBox->setEditText(typed);
}

MainInputs MainForm::readInputs() const {
    return MainInputs{m_distanceBox->currentText(), m_milesButton->isChecked(), m_timeRun->text(),
                      m_distCor->text()};
}

// The one path from inputs to results, used by the button, the Return key, enterRun() and a chosen
// correction. A refused input ends it after the message: window size, shown results, menus and
// saved settings stay as they were, and calculationAccepted is not emitted. The reference run may
// already hold the values read before the refused one.
void MainForm::calculate() {
    if (const std::optional<QString> refusal =
            ReadMainInputs(readInputs(), m_state.courses(), m_state.run())) {
        m_context.ui.showMessage(
            {MainWindowTitle, *refusal, platform::MessageIcon::Exclamation, platform::MessageButtons::Ok},
            this);
        return;
    }
    setHeightTwips(ExpandedHeightTwips);
    // Must come before updateMenuState() and fillTimeGrid(), which both ask hasCalculated(); in
    // the other order the first calculation would leave the gated menus grey and the time grid
    // with its header only.
    m_state.acceptCalculation();
    updateMenuState();
    showResults();
    fillDistanceGrid();
    fillTimeGrid();
    saveGeneralSettings(MainWindowTitle);
    // Emitted last, so that a receiver finds the run, the grids and the settings already up to
    // date.
    emit calculationAccepted();
}

// Enters a run as if the user had typed it and calculates at once. The values therefore pass the
// same checks as typed ones, and a refused run leaves its texts in the boxes beside the message.
void MainForm::enterRun(const QString& timeText, const QString& kilometresText) {
    m_timeRun->setText(timeText);
    m_distanceBox->setEditText(kilometresText);
    // An imported distance has more digits than the box shows: show its start ("2.2142...") rather
    // than its last digits, which read as another number.
    m_distanceBox->lineEdit()->setCursorPosition(0);
    m_timeRun->setCursorPosition(0);
    // The text is in kilometres. With "Miles" still selected, "10" would be read as 10 miles,
    // about 16.09 km.
    m_kmButton->setChecked(true);
    calculate();
}

// Only changes the box. The results follow at the next calculate(), which the caller starts if it
// wants them now.
void MainForm::setCorrectionText(const QString& text) {
    m_distCor->setText(text);
}

void MainForm::showResults() {
    const ResultTexts texts = ShowResults(m_state.run());
    m_kphBox->setText(texts.kph);
    m_mphBox->setText(texts.mph);
    m_kmPaceBox->setText(texts.kmPace);
    m_miPaceBox->setText(texts.miPace);
    m_kmDistBox->setText(texts.kmDistance);
    m_miDistBox->setText(texts.miDistance);
}

// Has no check for a reference run, unlike fillTimeGrid(): calculate() calls it after accepting
// one, and the list editor that also calls it is opened from a gated menu.
void MainForm::fillDistanceGrid() {
    FillGrid(m_distGrid, DistanceGridRows(m_state.run(), m_state.distanceGridList()));
}

// Also runs when the unit button is toggled, which can happen without a new calculation; it then
// shows the same reference run in the other unit.
void MainForm::fillTimeGrid() {
    // Before any calculation there is no reference run: only the header row can be shown.
    const settings::ValueList none;
    FillGrid(m_timeGrid, TimeGridRows(m_state.run(), m_state.hasCalculated() ? m_state.timeGridList() : none,
                                      m_gridKmButton->isChecked()));
}

// Takes the texts as they stand in the boxes, unchecked, so closing the window also keeps an entry
// that was never calculated.
void MainForm::collectGeneralSettings() {
    settings::GeneralSettings& general = m_state.general();
    general.mainTime = m_timeRun->text();
    general.mainDist = m_distanceBox->currentText();
    general.unitsKm = m_kmButton->isChecked();
}

void MainForm::saveGeneralSettings(const QString& reportTitle) {
    collectGeneralSettings();
    // The result is handed on for success as well as failure; telling them apart is left to
    // state::ReportSaveFailure().
    reportSaveFailure(reportTitle, m_state.saveGeneral());
}

void MainForm::reportSaveFailure(const QString& title, const settings::SaveResult& result) {
    state::ReportSaveFailure(m_context, title, result, this);
}

void MainForm::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Shift is not counted, so Shift+Return calculates too, while Return with Ctrl, Alt or Meta
    // goes on to QMainWindow.
    const bool chord = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (enter && !chord) {
        // What no control took (a box, a grid, an option button) presses the default button.
        calculate();
        return;
    }
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::ControlModifier)) {
        // Ctrl+Tab leaves a control that keeps Tab for itself.
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        focusNextPrevChild(!back);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Saves on the way out and closes whatever the outcome: a failed save is reported but does not
// hold the window open.
void MainForm::closeEvent(QCloseEvent* event) {
    collectGeneralSettings();
    const settings::SaveResult result = m_state.saveGeneral();
    // Both saves run before either is reported, so trouble with the general settings does not keep
    // the log settings from being written.
    const settings::SaveResult logResult = m_state.saveLogSettings();
    // At most one report is made; when both saves fail, it is the one for the general settings.
    reportSaveFailure(MainWindowTitle, result ? result : logResult);
    event->accept();
}

} // namespace mainwin

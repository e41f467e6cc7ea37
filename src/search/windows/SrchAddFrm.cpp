// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/windows/SrchAddFrm.h"

#include "pace/TimeText.h"
#include "platform/widgets/HelpKeyFilter.h"
#include "platform/widgets/Twips.h"
#include "search/SearchDefinitions.h"
#include "search/windows/FormControls.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace search {
namespace {

// Builds the window for one search definition and carries its fields both ways. The constructor
// calls the two build functions before it chains the tab order, which runs through widgets they
// create. showDefinition puts a stored definition into the widgets and definition reads them back,
// while the log's directory and file name live in members because their box holds only a shortened
// display text. The save and change buttons just emit signals, so storing a search or picking a
// log happens outside.
constexpr int ClientWidth = 6000;
constexpr int ClientHeight = 6408;
constexpr int FrameWidth = ClientWidth - 240;
constexpr int ListWidth = 3200;
// Options stand to the right of the lists in a frame: a list runs from 150 to 3350, the options
// from 3550 to 5600, inside the frame's width of 5760.
constexpr int OptionLeft = 3550;
constexpr int OptionWidth = 2050;

// Qt keeps one radio button checked among those with the same parent, so each pair of options
// needs a group box of its own.
QRadioButton* option(QWidget* parent, const char* name, const char* caption, int top) {
    auto* button = platform::createChildTwips<QRadioButton>(parent, QString::fromLatin1(name), OptionLeft,
                                                            top, OptionWidth, 315);
    button->setText(QString::fromLatin1(caption));
    return button;
}

QGroupBox* frame(QWidget* parent, const char* name, const char* title, int top, int height) {
    auto* group = platform::createChildTwips<QGroupBox>(parent, QString::fromLatin1(name), 120, top,
                                                        FrameWidth, height);
    group->setTitle(QString::fromLatin1(title));
    return group;
}

// Reads the selection and not the current row, since clearSelection leaves the current row where
// it was. No selection gives 0, the same result as the first row.
int selectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? 0 : list->row(selected.first());
}

// Clearing comes first so that a row outside the list, such as -1 or 7 among 5 items, leaves
// nothing selected; selectedRow then reports 0 for it.
void selectRow(QListWidget* list, int row) {
    list->clearSelection();
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row);
        list->scrollToItem(list->item(row));
    }
}

} // namespace

SrchAddFrm::SrchAddFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SrchAddFrm"));
    setWindowTitle(DesignCaption);
    setFixedDialogTwips(this, ClientWidth, ClientHeight);
    platform::setHelpContext(this, HelpContext);

    // Shows the location only: the log is chosen with "Change File ...".
    m_logFileName = createYellowBox(this, QStringLiteral("LogFileName"), 1020, 120, 3360, 345);
    m_logFileName->setReadOnly(true);
    createLabel(this, QStringLiteral("Label1"), QStringLiteral("Log File:"), m_logFileName, 120, 150, 880,
                285);
    QPushButton* change = platform::createButtonTwips(this, QStringLiteral("Command3"),
                                                      QStringLiteral("Change File ..."), 4500, 90, 1380, 400);
    connect(change, &QPushButton::clicked, this, &SrchAddFrm::changeFileClicked);

    buildSearchFrame();
    buildAxisFrames();

    m_srchName = createYellowBox(this, QStringLiteral("srchName"), 1440, 5900, 1900, 345);
    m_srchName->setText(QStringLiteral("Search1"));
    createLabel(this, QStringLiteral("Label5"), QStringLiteral("Search Name:"), m_srchName, 120, 5930, 1300,
                285);
    QPushButton* save = platform::createButtonTwips(this, QStringLiteral("Command1"),
                                                    QStringLiteral("Save Search"), 3480, 5870, 1260, 420);
    QPushButton* quit = platform::createButtonTwips(this, QStringLiteral("Quit"), QStringLiteral("Quit"),
                                                    4860, 5870, 1020, 420);
    // Return in a box saves; without this "Change File ..." comes first and would take it.
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, &SrchAddFrm::saveClicked);
    connect(quit, &QPushButton::clicked, this, &QDialog::hide);

    setTabOrder(change, m_srchText);
    setTabOrder(m_srchText, m_areaList);
    setTabOrder(m_areaList, m_caseInsensitive);
    setTabOrder(m_caseInsensitive, m_sortList);
    setTabOrder(m_sortList, m_ascending);
    setTabOrder(m_ascending, m_plotList);
    setTabOrder(m_plotList, m_srchName);
    setTabOrder(m_srchName, save);
    setTabOrder(save, quit);
}

void SrchAddFrm::buildSearchFrame() {
    // Frame positions are stacked by hand: this one ends at 600 + 2300 = 2900, the next runs from
    // 3000 to 4500 and the last from 4600 to 5780, just above the name row. Making one taller
    // means moving what lies below it.
    QGroupBox* search = frame(this, "Frame2", "Search String", 600, 2300);
    m_srchText = createYellowBox(search, QStringLiteral("srchText"), 1000, 300, FrameWidth - 1150, 345);
    createLabel(search, QStringLiteral("Label2"), QStringLiteral("String:"), m_srchText, 150, 330, 820, 285);
    m_areaList = createCyanList(search, QStringLiteral("AreaList"), QString(), 150, 1050, ListWidth, 1100);
    m_areaList->addItems(RestrictListItems());
    createLabel(search, QStringLiteral("Label7"), QStringLiteral("Restrict Search to:"), m_areaList, 150, 780,
                ListWidth, 255);
    m_caseInsensitive = option(search, "CaseButton", "Case InSensitive", 1150);
    m_caseSensitive = option(search, "Option2", "Case Sensitive", 1550);
    m_caseInsensitive->setChecked(true);
}

void SrchAddFrm::buildAxisFrames() {
    QGroupBox* xAxis = frame(this, "Frame1", "X axis of Graph", 3000, 1500);
    m_sortList = createCyanList(xAxis, QStringLiteral("SortList"), QString(), 150, 570, ListWidth, 800);
    m_sortList->addItems(SortListItems());
    createLabel(xAxis, QStringLiteral("Label3"), QStringLiteral("Order  Data on X axis by:"), m_sortList, 150,
                300, ListWidth, 255);
    m_ascending = option(xAxis, "SortOrder", "Ascending Order", 650);
    m_descending = option(xAxis, "SortOrderDown", "Descending Order", 1050);
    m_ascending->setChecked(true);

    QGroupBox* yAxis = frame(this, "Frame3", "Y axis of Graph", 4600, 1180);
    m_plotList = createCyanList(yAxis, QStringLiteral("PlotList"), QString(), 150, 570, ListWidth, 520);
    m_plotList->addItems(PlotListItems());
    createLabel(yAxis, QStringLiteral("Label4"), QStringLiteral("Plot the following Data:"), m_plotList, 150,
                300, ListWidth, 255);
}

// Keeps the full location in the members and puts only the shortened text in the box, so the box
// must not be read back as a path.
void SrchAddFrm::setLogLocation(const QString& directory, const QString& fileName, int shownWidth) {
    m_logDirectory = directory;
    m_logFile = fileName;
    m_logFileName->setText(QString::fromStdString(
        pace::JoinPathForDisplay(directory.toStdString(), fileName.toStdString(), shownWidth)));
    // setText leaves the cursor at the end, which would scroll a long text to its tail; position 0
    // shows its start.
    m_logFileName->setCursorPosition(0);
}

settings::SearchDefinition SrchAddFrm::definition() const {
    settings::SearchDefinition d;
    d.name = m_srchName->text();
    d.logDirectory = m_logDirectory;
    d.logFile = m_logFile;
    d.searchString = m_srchText->text();
    d.restrictColumn = std::int16_t(selectedRow(m_areaList));
    // Flags are stored as -1 for set and 0 for clear. showDefinition takes exactly -1 as set, so a
    // stored 1 would come back from here as 0.
    d.caseFlag = m_caseInsensitive->isChecked() ? -1 : 0;
    d.sortColumn = std::int16_t(selectedRow(m_sortList));
    d.ascendingFlag = m_ascending->isChecked() ? -1 : 0;
    d.plotColumn = std::int16_t(selectedRow(m_plotList));
    return d;
}

void SrchAddFrm::setSearchText(const QString& text) {
    m_srchText->setText(text);
}

void SrchAddFrm::showDefinition(const settings::SearchDefinition& d) {
    m_srchName->setText(d.name);
    setLogLocation(d.logDirectory, d.logFile, LoadPathWidth);
    m_srchText->setText(d.searchString);
    selectRow(m_areaList, d.restrictColumn);
    // Both buttons of a pair are set because Qt ignores unchecking the checked button of an
    // exclusive group. With flag 0 and this one checked, this call does nothing and the next one
    // checks the other, which clears this one.
    m_caseInsensitive->setChecked(d.caseFlag == -1);
    m_caseSensitive->setChecked(d.caseFlag != -1);
    selectRow(m_sortList, d.sortColumn);
    m_ascending->setChecked(d.ascendingFlag == -1);
    m_descending->setChecked(d.ascendingFlag != -1);
    selectRow(m_plotList, d.plotColumn);
}

} // namespace search

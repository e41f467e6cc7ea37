// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/windows/SearchListFrm.h"

#include "platform/widgets/HelpKeyFilter.h"
#include "platform/widgets/Twips.h"
#include "search/windows/FormControls.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace search {
namespace {

// Provides the window that lists search names beside an action button and Quit, and the two
// layouts that make it the modify and the delete window. The constructor builds everything from a
// layout, and a click or double-click ends in actionRequested with the selected row. The window
// changes no searches itself: its owner acts on the signal and then calls removeItem or setNames
// to keep the rows in step. Selection and keyboard focus are kept apart throughout, since an item
// that merely has the focus has not been chosen.
QPushButton* button(QWidget* parent, const char* name, const char* caption, const QRect& r) {
    return platform::createButtonTwips(parent, QString::fromLatin1(name), QString::fromLatin1(caption), r.x(),
                                       r.y(), r.width(), r.height());
}

// The values are positional and must follow the field order of SearchListLayout. The rectangles
// leave a margin of 120 twips: the buttons end at 4260 + 1500 = 5760 in a width of 5880, and the
// list at 120 + 2280 = 2400 in a height of 2520.
const SearchListLayout ModifyLayout{"SrchModFrm",
                                    "Choose Search to Modify",
                                    5050,
                                    5880,
                                    2520,
                                    true,
                                    "ChoiceList",
                                    QRect(120, 120, 3960, 2280),
                                    "Modify",
                                    "Edit Search",
                                    QRect(4260, 120, 1500, 450),
                                    QRect(4260, 690, 1500, 450)};

const SearchListLayout RemoveLayout{"SrchSubFrm",
                                    "Delete Search Entry",
                                    5060,
                                    5328,
                                    2796,
                                    false,
                                    "RemoveList",
                                    QRect(120, 120, 3288, 2556),
                                    "RemoveSelection",
                                    "Remove Selection",
                                    QRect(3588, 120, 1620, 450),
                                    QRect(3588, 690, 1620, 450)};

} // namespace

SearchListFrm::SearchListFrm(const SearchListLayout& layout, const QStringList& names, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QString::fromLatin1(layout.windowName));
    setWindowTitle(QString::fromLatin1(layout.caption));
    setFixedDialogTwips(this, layout.width, layout.height, layout.minimizeBox);
    platform::setHelpContext(this, layout.helpContext);

    const QRect& r = layout.list;
    m_list = createCyanList(this, QString::fromLatin1(layout.listName), QStringLiteral("Searches"), r.x(),
                            r.y(), r.width(), r.height());
    m_list->addItems(names);
    m_list->installEventFilter(this);
    m_action = button(this, layout.buttonName, layout.buttonCaption, layout.button);
    m_quit = button(this, "Quit", "Quit", layout.quit);
    // As the default button it also answers the Enter key.
    m_action->setDefault(true);
    // The signal is sent without a selection too, with -1, so the receiver has to check the index
    // before using it.
    connect(m_action, &QPushButton::clicked, this, [this] { emit actionRequested(selectedIndex()); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { emit actionRequested(selectedIndex()); });
    connect(m_quit, &QPushButton::clicked, this, &QDialog::hide);
}

void SearchListFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_list->setFocus(Qt::OtherFocusReason);
}

// Takes over the first arrow key while nothing is selected. Left to the list, Down with row 0
// current but unselected would go on to row 1 and pass over the first search. A current row of -1
// is raised to 0, which exists because the count was checked. Returning true keeps the list from
// handling the key again.
bool SearchListFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress && m_list->count() > 0 &&
        m_list->selectedItems().isEmpty()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            m_list->setCurrentRow(std::max(m_list->currentRow(), 0), QItemSelectionModel::ClearAndSelect);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Asks for the selection and not for the current row, which can be set while no item is chosen.
int SearchListFrm::selectedIndex() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

void SearchListFrm::setNames(const QStringList& names) {
    m_list->clear();
    m_list->addItems(names);
}

void SearchListFrm::removeItem(int index) {
    // takeItem hands the item over to the caller, so it must be deleted here. A row out of range
    // yields null, and deleting that does nothing.
    delete m_list->takeItem(index);
    // The list moves its selection on to the next item; that one was never chosen, and the
    // next press of the button must not act on it.
    m_list->clearSelection();
}

SearchListFrm* CreateSrchModFrm(const QStringList& names, QWidget* parent) {
    return new SearchListFrm(ModifyLayout, names, parent);
}

SearchListFrm* CreateSrchSubFrm(const QStringList& names, QWidget* parent) {
    return new SearchListFrm(RemoveLayout, names, parent);
}

} // namespace search

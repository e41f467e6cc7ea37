// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/editors/ListRemoveWindow.h"

#include "platform/widgets/Twips.h"

#include <QListWidget>
#include <QPushButton>

namespace settings {
namespace {

// Runs the removal window for whichever list kind it is built with: the kind picks one of three
// layouts and, through the host, the list to work on. The box is filled in list order, so a row
// number in it serves as the index of the entry to remove. A removal goes through RemoveListEntry;
// only a change refills the box and notifies the host, while the outcome goes to tell in either
// case.
struct RemoveWindowLayout {
    const char* objectName;
    const char* caption;
    const char* messageTitle; // differs from the caption for the grid lists
    int helpContext;
    const char* listDescription;
};

// clang-format off
const RemoveWindowLayout CoursesLayout{"courseSubFrm", "Remove Standard Distance", "Remove Standard Distance", 4010,
    "Standard distances"};
const RemoveWindowLayout DistanceGridLayout{"gridSubDistFrm", "Remove Dist Grid Entry", "Remove Distance Entry", 4020,
    "Distance grid entries"};
const RemoveWindowLayout TimeGridLayout{"gridSubTimeFrm", "Remove Time Grid Entry", "Remove Time Entry", 4030,
    "Time grid entries"};
// clang-format on

const RemoveWindowLayout& layoutOf(ListKind kind) {
    return byList(kind, CoursesLayout, DistanceGridLayout, TimeGridLayout);
}

// Twips.
constexpr int WindowWidth = 3840, WindowHeight = 2880;
constexpr int ButtonsTop = 2280, ButtonHeight = 420;

} // namespace

ListRemoveWindow::ListRemoveWindow(ListKind kind, ListEditorHost& host, QWidget* parent)
    : ListEditorWindow(kind, host,
                       {layoutOf(kind).objectName, layoutOf(kind).caption, layoutOf(kind).helpContext,
                        WindowWidth, WindowHeight},
                       parent),
      m_messageTitle(QString::fromLatin1(layoutOf(kind).messageTitle)) {
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("RemoveList"));
    m_list->setAccessibleName(QString::fromLatin1(layoutOf(kind).listDescription));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    platform::setGeometryTwips(m_list, 120, 120, 3600, 2040);
    // The first click of a double click has already selected the item, so the slot can work from
    // the selection and ignore the item passed to it.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &ListRemoveWindow::removeSelection);

    QPushButton* remove =
        addButton("RemoveSelection", "Remove Selection", 120, ButtonsTop, 2040, ButtonHeight);
    remove->setDefault(true);
    connect(remove, &QPushButton::clicked, this, &ListRemoveWindow::removeSelection);
    addQuitButton(2400, ButtonsTop, 1320, ButtonHeight);
}

void ListRemoveWindow::prepareOpening() {
    rebuild();
}

void ListRemoveWindow::rebuild() {
    m_list->clear();
    m_list->addItems(list().names());
}

void ListRemoveWindow::removeSelection() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // With nothing selected the row is -1; RemoveListEntry is still called with it, and the edit
    // it returns decides what tell has to report.
    const int row = selected.isEmpty() ? -1 : m_list->row(selected.first());
    const ListEdit edit = RemoveListEntry(kind(), host().settingsFile(), list(), row);
    // Refilling the box drops the selection, so an edit that changed nothing skips it and leaves
    // the user's choice standing.
    if (edit.changed) {
        rebuild();
        host().listChanged(kind(), ListChange::Removed);
    }
    tell(edit, m_messageTitle);
}

} // namespace settings

// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/editors/ListAddWindow.h"

#include "platform/widgets/Twips.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace settings {
namespace {

// Builds one add window for three lists from a table of names, captions, limits and first texts.
// The constructor picks the row for its kind, creates the boxes and, for distances, the unit
// buttons, then fills them through reset. On "Add Entry" the box contents go as typed to
// AddListEntry, which changes the host's list; the host is then told of a change, and messages
// come last. A null m_km marks the time window throughout.
struct AddWindowLayout {
    const char* objectName;
    const char* caption; // also the title of every message of the window
    int helpContext;
    const char* nameLabel;
    // Becomes the box's maximum length. A first text of one blank counts towards it, leaving 13 of
    // 14 characters while the blank stays.
    int nameLimit;
    const char* initialName;
    const char* valueName;
    const char* valueLabel;
    const char* initialValue;
    const char* kmButtonName; // nullptr: a time, without unit buttons
    const char* addButtonName;
};

// clang-format off
const AddWindowLayout CoursesLayout{"courseAddFrm", "Add Standard Distance", 4010,
    "Short Text Description", 12, "", "Distance", "Distance", "", "kmButton", "AddDist"};
const AddWindowLayout DistanceGridLayout{"gridAddDistFrm", "Add Distance Grid Entry", 4020,
    "Text Description:", 14, " ", "Distance", "Distance", " ", "kmbutton", "AddDist"};
// The nullptr leaves out the unit buttons and moves the lower buttons up through buttonsTop.
const AddWindowLayout TimeGridLayout{"gridAddTimeFrm", "Add Time Grid Entry", 4030,
    "Text Description", 14, " ", "TimeBox", "Time", "", nullptr, "AddEntry"};
// clang-format on

const AddWindowLayout& layoutOf(ListKind kind) {
    return byList(kind, CoursesLayout, DistanceGridLayout, TimeGridLayout);
}

// Twips: two rows of label and box, the unit buttons under the distance, the buttons last.
constexpr int WindowWidth = 4440;
// The label ends at 2340, 60 before the box; the box ends at 4320, which leaves the same 120
// margin on the right as on the left.
constexpr int LabelLeft = 120, LabelWidth = 2220, BoxLeft = 2400, BoxWidth = 1920;
constexpr int RowHeight = 345, NameTop = 150, ValueTop = 600, UnitsTop = 1050;
constexpr int ButtonWidth = 1500, ButtonHeight = 420;

// The unit row ends at 1350 (1050 + 300), so 1530 clears it; without that row the value box ends
// at 945 and 1110 is enough. The constructor derives the window height from this too: 1530 + 420 +
// 180 = 2130, or 1710 for times.
int buttonsTop(const AddWindowLayout& layout) {
    return layout.kmButtonName ? 1530 : 1110;
}

QLineEdit* addLabelledBox(QWidget* window, const char* name, const char* labelText, int top) {
    auto* label =
        platform::createLabelTwips(window, QString::fromLatin1(name) + QStringLiteral("Label"),
                                   QString::fromLatin1(labelText), LabelLeft, top, LabelWidth, RowHeight);
    auto* box = platform::createChildTwips<QLineEdit>(window, QString::fromLatin1(name), BoxLeft, top,
                                                      BoxWidth, RowHeight);
    platform::labelBox(label, box);
    return box;
}

// The window is the Qt parent and owns the button. The group only makes Km and Miles exclude each
// other.
QRadioButton* addUnitButton(QWidget* window, QButtonGroup* group, const char* name, const char* caption,
                            int left, int width) {
    auto* button = new QRadioButton(QString::fromLatin1(caption), window);
    button->setObjectName(QString::fromLatin1(name));
    platform::setGeometryTwips(button, left, UnitsTop, width, 300);
    group->addButton(button);
    return button;
}

} // namespace

// The base class needs the complete frame before any member here exists, so the layout is looked
// up through a free function in the initialiser.
ListAddWindow::ListAddWindow(ListKind kind, ListEditorHost& host, QWidget* parent)
    : ListEditorWindow(kind, host,
                       {layoutOf(kind).objectName, layoutOf(kind).caption, layoutOf(kind).helpContext,
                        WindowWidth, buttonsTop(layoutOf(kind)) + ButtonHeight + 180},
                       parent) {
    const AddWindowLayout& layout = layoutOf(kind);
    // Kept as members so that reset can restore them after construction.
    m_initialName = QString::fromLatin1(layout.initialName);
    m_initialValue = QString::fromLatin1(layout.initialValue);

    m_name = addLabelledBox(this, "TextDesc", layout.nameLabel, NameTop);
    m_name->setMaxLength(layout.nameLimit);
    m_value = addLabelledBox(this, layout.valueName, layout.valueLabel, ValueTop);
    if (layout.kmButtonName) {
        auto* units = new QButtonGroup(this);
        m_km = addUnitButton(this, units, layout.kmButtonName, "Km", BoxLeft, 840);
        m_miles = addUnitButton(this, units, "miButton", "Miles", BoxLeft + 900, 1020);
    }

    const int top = buttonsTop(layout);
    QPushButton* add = addButton(layout.addButtonName, "Add Entry", 600, top, ButtonWidth, ButtonHeight);
    // addButton turns autoDefault off, so this makes "Add Entry" the button that Enter presses,
    // also while typing in a box.
    add->setDefault(true);
    connect(add, &QPushButton::clicked, this, &ListAddWindow::addEntry);
    addQuitButton(2340, top, ButtonWidth, ButtonHeight);
    // Must come after the boxes and unit buttons are created, because reset writes to them.
    reset();
}

// Apart from the constructor, nothing in this class calls it: addEntry leaves the typed texts in
// place, so whoever wants fresh boxes must ask for them.
void ListAddWindow::reset() {
    m_name->setText(m_initialName);
    m_value->setText(m_initialValue);
    if (m_km)
        m_km->setChecked(true);
}

// Runs before the window is shown, so the notice is placed over the parent widget and not over
// this window.
void ListAddWindow::prepareOpening() {
    if (const std::optional<QString> notice = OpeningMessage(list()))
        host().ui().showMessage(
            {windowTitle(), *notice, platform::MessageIcon::Exclamation, platform::MessageButtons::Ok},
            parentWidget());
}

void ListAddWindow::addEntry() {
    // Without unit buttons kmSelected is true; the test for null must come first, since m_km is
    // not there to be asked.
    const AddInput input{m_name->text(), m_value->text(), !m_km || m_km->isChecked()};
    ListEdit edit;
    {
        // The inner block ends the guard's life before tell opens any message, so the busy state
        // covers only the edit and the refresh.
        const platform::BusyGuard busy(host().ui());
        edit = AddListEntry(kind(), host().settingsFile(), list(), input);
        // Depends on changed alone, so the display is refreshed also when the entry was added but
        // the save failed.
        if (edit.changed)
            host().listChanged(kind(), ListChange::Added);
    }
    tell(edit, windowTitle());
}

} // namespace settings

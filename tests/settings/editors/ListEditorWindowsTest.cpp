// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainFormFixture.h"

#include "pace/TimeText.h"
#include "platform/widgets/HelpKeyFilter.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// Drives the add and removal windows for standard distances and the two result grids through the
// main form, as a user would: menu item, typed fields, button clicks. A change made in a window
// reaches the shared state, the settings file and the main form's distance box or grid, and the
// tests look there as well as at the recorded messages. Tests that need stored entries write the
// settings file before start(), and those that open a grid window click Calculate first. The text
// below is the refusal the three removal windows share.
const QString NoSelection = QStringLiteral("To remove an entry, you must click on an item in the list box");

// Builds a settings section whose entries are named E1, E2 and so on, each with its own number as
// the value. With a count of 1 and the prefix CourseEntry, the entry line is "CourseEntry
// 1=E1|!klv!| 1|!klv!|". The values rise with the numbers, so sorting by value keeps the file
// order.
QByteArray entries(const char* section, const char* countKey, const char* prefix, int count) {
    QByteArray text =
        QByteArray("[") + section + "]\r\n" + countKey + "= " + QByteArray::number(count) + "\r\n";
    for (int i = 1; i <= count; ++i)
        text += QByteArray(prefix) + " " + QByteArray::number(i) + "=E" + QByteArray::number(i) + "|!klv!| " +
                QByteArray::number(i) + "|!klv!|\r\n";
    return text;
}

// «text» centred in a grid cell of 16 characters.
QString cell(const char* text) {
    return QString::fromStdString(pace::CentreText(text, 16));
}

class ListEditorWindowsTest : public testsupport::MainFormFixture {
protected:
    // Opens a window through its menu item; the grid menus need a calculation first.
    QDialog* open(const char* menu, const char* windowName) {
        action(menu)->trigger();
        auto* window = form->findChild<QDialog*>(QString::fromLatin1(windowName));
        // Not a fatal check, since those cannot be used in a function that returns a value.
        EXPECT_NE(window, nullptr) << windowName;
        return window;
    }

    QTableWidget* grid(const char* name) { return find<QTableWidget>(name); }

    QStringList listTexts(QListWidget* list) const {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    // The row counts from 0, unlike the entry numbers in the settings file.
    void clickItem(QListWidget* list, int row, bool doubleClick = false) {
        // A double click is a click followed by the double-click event.
        const QPoint at = list->visualItemRect(list->item(row)).center();
        // visualItemRect() gives coordinates of the viewport, so the events must go there and not
        // to the list widget itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (doubleClick)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    // Shown modal to the program by its menu item, with its caption and help context, and a
    // fixed border without minimise or maximise box.
    void expectOpenEditor(QDialog* window, const char* caption, int helpContext) const {
        const QString name = window->objectName();
        EXPECT_TRUE(window->isVisible()) << name.toStdString();
        EXPECT_EQ(window->windowModality(), Qt::ApplicationModal) << name.toStdString();
        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(caption));
        EXPECT_EQ(platform::helpContextOf(window), helpContext) << name.toStdString();
        // Equal smallest and largest sizes are what keep the user from resizing the window.
        EXPECT_EQ(window->minimumSize(), window->maximumSize()) << name.toStdString();
        EXPECT_FALSE(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    }

    // Joins title and text of each recorded message, so that one comparison covers wording, number
    // and order of the messages.
    QStringList messageTexts() const {
        QStringList texts;
        for (const platform::Message& message : ui.messages())
            texts << message.title + QStringLiteral(": ") + message.text;
        return texts;
    }
};

TEST_F(ListEditorWindowsTest, EachAddWindowHasItsControls) {
    start();
    // Two of the three windows belong to the grids, whose menus are disabled until a calculation
    // has been made.
    click("Calculate");
    struct Row {
        const char* menu;
        const char* window;
        const char* caption;
        int helpContext;
        const char* nameLabel;
        int nameLimit;
        const char* initialName;
        const char* valueBox;
        const char* valueLabel;
        const char* initialValue;
        const char* kmButton; // nullptr: no unit buttons
        const char* addButton;
    };
    // The grid windows start with a single blank in the name, and the distance one in its value
    // too, while the course window starts empty. Object names are matched by case, so "kmButton"
    // and "kmbutton" are different names here.
    const Row rows[] = {
        {"MnuCommonAdd", "courseAddFrm", "Add Standard Distance", 4010, "Short Text Description", 12, "",
         "Distance", "Distance", "", "kmButton", "AddDist"},
        {"MnuDistAdd", "gridAddDistFrm", "Add Distance Grid Entry", 4020, "Text Description:", 14, " ",
         "Distance", "Distance", " ", "kmbutton", "AddDist"},
        {"MnuTimeAdd", "gridAddTimeFrm", "Add Time Grid Entry", 4030, "Text Description", 14, " ", "TimeBox",
         "Time", "", nullptr, "AddEntry"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(form->findChild<QDialog*>(QString::fromLatin1(row.window)), nullptr)
            << "made at first opening";
        QDialog* window = open(row.menu, row.window);
        ASSERT_NE(window, nullptr);
        expectOpenEditor(window, row.caption, row.helpContext);

        auto* name = find<QLineEdit>("TextDesc", window);
        EXPECT_EQ(name->text(), QString::fromLatin1(row.initialName)) << row.window;
        EXPECT_EQ(name->maxLength(), row.nameLimit) << row.window;
        EXPECT_FALSE(name->accessibleName().isEmpty());
        auto* value = find<QLineEdit>(row.valueBox, window);
        EXPECT_EQ(value->text(), QString::fromLatin1(row.initialValue)) << row.window;
        EXPECT_FALSE(value->accessibleName().isEmpty());
        QStringList buddies;
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->buddy() == name || label->buddy() == value)
                buddies << label->text();
        // The comparison is ordered: the label of the name field must be found before the label of
        // the value field.
        EXPECT_EQ(buddies, QStringList({row.nameLabel, row.valueLabel})) << row.window;

        if (row.kmButton) {
            // The window is given as the place to search because the main form has a button named
            // kmbutton as well.
            auto* km = find<QRadioButton>(row.kmButton, window);
            EXPECT_EQ(km->text(), QStringLiteral("Km"));
            EXPECT_TRUE(km->isChecked());
            EXPECT_EQ(find<QRadioButton>("miButton", window)->text(), QStringLiteral("Miles"));
        } else {
            EXPECT_TRUE(window->findChildren<QRadioButton*>().isEmpty()) << row.window;
        }
        auto* add = find<QPushButton>(row.addButton, window);
        EXPECT_EQ(add->text(), QStringLiteral("Add Entry"));
        // In a Qt dialog the default button is the one that Enter presses while a text field has
        // the focus.
        EXPECT_TRUE(add->isDefault());
        EXPECT_EQ(find<QPushButton>("Quit", window)->text(), QStringLiteral("Quit"));
        click("Quit", window);
        EXPECT_FALSE(window->isVisible()) << row.window;
    }
    // Opening and leaving the windows without adding anything must not bring up a message.
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(ListEditorWindowsTest, EachRemovalWindowHasItsControlsAndMessageTitle) {
    start();
    click("Calculate");
    struct Row {
        const char* menu;
        const char* window;
        const char* caption;
        int helpContext;
        const char* messageTitle;
    };
    // The message title is listed apart from the caption because two of them differ: "Remove Dist
    // Grid Entry" warns as "Remove Distance Entry", and "Remove Time Grid Entry" as "Remove Time
    // Entry".
    const Row rows[] = {
        {"MnuCommonSub", "courseSubFrm", "Remove Standard Distance", 4010, "Remove Standard Distance"},
        {"MnuDistRemove", "gridSubDistFrm", "Remove Dist Grid Entry", 4020, "Remove Distance Entry"},
        {"MnuTimeRemove", "gridSubTimeFrm", "Remove Time Grid Entry", 4030, "Remove Time Entry"},
    };
    for (const Row& row : rows) {
        QDialog* window = open(row.menu, row.window);
        ASSERT_NE(window, nullptr);
        expectOpenEditor(window, row.caption, row.helpContext);
        EXPECT_FALSE(find<QListWidget>("RemoveList", window)->accessibleName().isEmpty());
        EXPECT_EQ(find<QPushButton>("RemoveSelection", window)->text(), QStringLiteral("Remove Selection"));

        // Drops the messages of the previous row, so that the count of 1 below belongs to this
        // click.
        ui.clear();
        click("RemoveSelection", window); // nothing selected
        ASSERT_EQ(ui.messages().size(), 1) << row.window;
        EXPECT_EQ(ui.messages()[0].title, QString::fromLatin1(row.messageTitle));
        EXPECT_EQ(ui.messages()[0].text, NoSelection);
        EXPECT_EQ(ui.messages()[0].icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(ui.messages()[0].buttons, platform::MessageButtons::Ok);
        EXPECT_TRUE(window->isVisible());
        click("Quit", window);
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(ListEditorWindowsTest, GridEditorsAreReachedOnlyAfterACalculation) {
    start();
    // Standard distances do not depend on a result, so their editors are open to the user from the
    // start.
    EXPECT_TRUE(action("MnuCommonAdd")->isEnabled());
    EXPECT_TRUE(action("MnuCommonSub")->isEnabled());
    EXPECT_FALSE(action("MnuDistTable")->isEnabled());
    EXPECT_FALSE(action("MnuTimeTable")->isEnabled());
    click("Calculate");
    EXPECT_TRUE(action("MnuDistTable")->isEnabled());
    EXPECT_TRUE(action("MnuTimeTable")->isEnabled());
}

TEST_F(ListEditorWindowsTest, MarathonInMilesBecomesAStandardDistanceTheMainWindowUses) {
    start();
    QDialog* window = open("MnuCommonAdd", "courseAddFrm");
    setText("TextDesc", QStringLiteral("Marathon"), window);
    // With the miles button chosen, 26.2 is multiplied by 1.609344 and kept as 42.1648128 km. The
    // list and the file hold kilometres, without a note of the unit used for typing.
    setText("Distance", QStringLiteral("26.2"), window);
    click("miButton", window);
    click("AddDist", window);

    EXPECT_TRUE(ui.messages().isEmpty()) << messageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(window->isVisible()); // several entries can be added in one visit
    // Depth 0 with one call means the busy state was entered once for the add and left again.
    EXPECT_EQ(ui.busyDepth(), 0);
    EXPECT_EQ(ui.busyCalls(), 1);
    ASSERT_EQ(state->courses().count(), 1);
    EXPECT_DOUBLE_EQ(state->courses().at(1).value, 42.1648128);
    EXPECT_TRUE(ini().contains("CourseEntry 1=Marathon|!klv!| 42.1648128|!klv!|\r\n"));
    auto* distanceBox = find<QComboBox>("DistanceBox");
    ASSERT_EQ(distanceBox->count(), 1);
    EXPECT_EQ(distanceBox->itemText(0), QStringLiteral("Marathon"));
    // Refilling the list of a combo box can change its edit text, so this guards what the user had
    // typed before the course was added.
    EXPECT_EQ(distanceBox->currentText(), QStringLiteral("10.0")); // the typed distance stays

    // The new course shows in the removal window.
    click("Quit", window);
    QDialog* removal = open("MnuCommonSub", "courseSubFrm");
    EXPECT_EQ(listTexts(find<QListWidget>("RemoveList", removal)), QStringList({"Marathon"}));
    click("Quit", removal);

    // The name typed into the distance box takes the stored kilometres, whatever the unit.
    distanceBox->setEditText(QStringLiteral("Marathon"));
    // Miles must have no effect on a course name. Were the stored value converted again,
    // 42.1648128 would turn into about 67.86 km.
    click("mbutton");
    click("Calculate");
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_DOUBLE_EQ(state->run().D0, 42.1648128);
    EXPECT_EQ(text("kmdistbox"), QStringLiteral("    42.2 km")); // «  42.2 km» centred in 14
}

TEST_F(ListEditorWindowsTest, FullListWarnsOnOpeningAndShowsBothRefusals) {
    testsupport::writeAll(iniPath, entries("Standard Courses", "Number Defined Courses", "CourseEntry", 50));
    start();
    // Taken after start(), so the comparison further down covers just what the window does.
    const QByteArray before = ini();
    QDialog* window = open("MnuCommonAdd", "courseAddFrm");
    EXPECT_TRUE(window->isVisible()); // opens anyway
    setText("TextDesc", QStringLiteral("Too many"), window);
    // Zero is chosen so that one click breaks two rules at once, the limit of 50 and the need for
    // a positive distance.
    setText("Distance", QStringLiteral("0"), window);
    click("AddDist", window);

    // The first message comes from opening the window, the other two from the single click: the
    // check for a full list does not end the checking, so the bad distance is reported too.
    EXPECT_EQ(
        messageTexts(),
        QStringList(
            {"Add Standard Distance: OVER MAXIMUM: The Maximum number (50) of entries have already been "
             "defined. You must delete entries",
             "Add Standard Distance: OVER MAXIMUM: A maximum of 50 distances can be defined",
             "Add Standard Distance: INVALID ENTRY: Distance must be greater than zero"}));
    // A refused add must leave the busy state as well, not just a successful one.
    EXPECT_EQ(ui.busyDepth(), 0);
    EXPECT_EQ(ini(), before);
    EXPECT_EQ(state->courses().count(), 50);
    EXPECT_EQ(text("TextDesc", window), QStringLiteral("Too many")); // the fields stay as typed
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ListEditorWindowsTest, RemovingTheOnlyCourseThenNothingToClick) {
    testsupport::writeAll(iniPath, entries("Standard Courses", "Number Defined Courses", "CourseEntry", 1));
    start();
    // Shows that the stored course reached the distance box at start, so the 0 found after the
    // removal is a real change.
    ASSERT_EQ(find<QComboBox>("DistanceBox")->count(), 1);
    QDialog* window = open("MnuCommonSub", "courseSubFrm");
    auto* list = find<QListWidget>("RemoveList", window);
    ASSERT_EQ(listTexts(list), QStringList({"E1"}));
    clickItem(list, 0);
    click("RemoveSelection", window);

    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(state->courses().count(), 0);
    EXPECT_EQ(find<QComboBox>("DistanceBox")->count(), 0);
    // The fallback of -1 tells a stored count of 0 from a key that is missing.
    EXPECT_EQ(context->settings.readInt("Standard Courses", "Number Defined Courses", -1), 0);
    EXPECT_TRUE(window->isVisible());

    // The list is empty now, so no selection may be left over from the removed row; the click must
    // end in the usual refusal.
    click("RemoveSelection", window);
    EXPECT_EQ(messageTexts(), QStringList({"Remove Standard Distance: " + NoSelection}));
}

TEST_F(ListEditorWindowsTest, DoubleClickRemovesAGridEntryAndRefillsTheGrid) {
    testsupport::writeAll(iniPath,
                          entries("Distance Grid", "Number Distance Table Entries", "DistanceGridEntry", 3));
    start();
    click("Calculate");
    // Three entries make four rows, because row 0 does not hold an entry. An entry's number in the
    // list is therefore also its row in the grid.
    ASSERT_EQ(grid("DistGrid")->rowCount(), 4);

    // The add window is rebuilt after a removal: its fields start afresh.
    QDialog* add = open("MnuDistAdd", "gridAddDistFrm");
    // Leaves a name and the miles choice behind in the add window, so that the check at the end
    // can see them being reset.
    setText("TextDesc", QStringLiteral("typed"), add);
    click("miButton", add);
    click("Quit", add);

    QDialog* window = open("MnuDistRemove", "gridSubDistFrm");
    auto* list = find<QListWidget>("RemoveList", window);
    ASSERT_EQ(listTexts(list), QStringList({"E1", "E2", "E3"}));
    // Row 1 is E2. The double click has to remove it without the help of the RemoveSelection
    // button.
    clickItem(list, 1, true);

    EXPECT_TRUE(ui.messages().isEmpty()) << messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(listTexts(list), QStringList({"E1", "E3"}));
    EXPECT_EQ(state->distanceGridList().names(), QStringList({"E1", "E3"}));
    EXPECT_EQ(grid("DistGrid")->rowCount(), 3);
    // E3 has moved up from row 3 to row 2, which shows that the grid was filled again and did not
    // just lose its last row.
    EXPECT_EQ(grid("DistGrid")->item(2, 0)->text(), QStringLiteral("E3"));
    EXPECT_TRUE(window->isVisible());
    click("Quit", window);

    EXPECT_EQ(open("MnuDistAdd", "gridAddDistFrm"), add); // kept between openings
    // The window object is the same, yet the typed name is gone and kilometres are chosen again.
    // Without a removal in between, a window keeps its fields, as the test of the course window
    // further down shows.
    EXPECT_EQ(text("TextDesc", add), QStringLiteral(" "));
    EXPECT_TRUE(find<QRadioButton>("kmbutton", add)->isChecked());
}

TEST_F(ListEditorWindowsTest, DistanceGridEntryShowsBothPredictions) {
    start();
    click("Calculate");
    QDialog* window = open("MnuDistAdd", "gridAddDistFrm");
    setText("TextDesc", QStringLiteral("5 km"), window);
    click("AddDist", window); // the distance still holds its one blank
    // A blank distance is treated like zero and gets the same refusal.
    EXPECT_EQ(
        messageTexts(),
        QStringList({"Add Distance Grid Entry: INVALID ENTRY: You must enter a distance greater than zero"}));

    setText("Distance", QStringLiteral("5"), window);
    click("AddDist", window);
    // Still the one message from the first click, so the second add went through without a
    // complaint.
    EXPECT_EQ(ui.messages().size(), 1);
    QTableWidget* dist = grid("DistGrid");
    ASSERT_EQ(dist->rowCount(), 2);
    EXPECT_EQ(dist->item(1, 0)->text(), QStringLiteral("5 km"));
    // Fits an even pace: 10 km in 26:58.38 is 1618.38 seconds, half of that is 809.19, shown as
    // 13:29. Centring five characters in 16 puts 5 of the 11 spare places in front, and none are
    // added behind.
    EXPECT_EQ(dist->item(1, 1)->text(), QStringLiteral("     13:29"));
    EXPECT_EQ(dist->item(1, 2)->text(), QStringLiteral("     12:51"));
    EXPECT_TRUE(ini().contains("DistanceGridEntry 1=5 km|!klv!| 5|!klv!|\r\n"));
}

TEST_F(ListEditorWindowsTest, HourTimeEntryComputesWithThreeThousandSixHundredSeconds) {
    start();
    click("Calculate");
    QDialog* window = open("MnuTimeAdd", "gridAddTimeFrm");
    setText("TextDesc", QStringLiteral("Hour"), window);
    // The limit fits a signed 16-bit count of seconds, which ends at 32767: 546 minutes are 32760
    // seconds, while 547 would be 32820.
    setText("TimeBox", QStringLiteral("547:00"), window); // minutes beyond 16 bits cannot be read
    click("AddEntry", window);
    EXPECT_EQ(messageTexts(), QStringList({"Add Time Grid Entry: You must enter a time greater than zero\n\r"
                                           "\"547:00\" cannot be read: in the m:ss form the minutes must be "
                                           "below 547; type a longer time as h:mm:ss."}));
    // The unreadable time must not slip into the list as an entry with the value zero.
    EXPECT_EQ(state->timeGridList().count(), 0);

    setText("TimeBox", QStringLiteral("1:00:00"), window);
    click("AddEntry", window);
    EXPECT_EQ(ui.messages().size(), 1);
    ASSERT_EQ(state->timeGridList().count(), 1);
    // Times are kept in seconds, so one hour is stored as 3600.
    EXPECT_DOUBLE_EQ(state->timeGridList().at(1).value, 3600);
    QTableWidget* times = grid("TimeGrid");
    ASSERT_EQ(times->rowCount(), 2);
    EXPECT_EQ(times->item(1, 0)->text(), QStringLiteral("Hour"));
    // At the even pace, 3600 / 1618.38 times 10 km gives 22.24 km. The blank before the number is
    // part of the text being centred, so it has to be passed to cell() as well.
    EXPECT_EQ(times->item(1, 1)->text(), cell(" 22.24 km"));
    EXPECT_EQ(times->item(1, 2)->text(), cell(" 21.11 km"));
    click("Quit", window);

    click("gridmibutton");
    EXPECT_FALSE(find<QRadioButton>("gridkmbutton")->isChecked());
    EXPECT_TRUE(find<QRadioButton>("kmbutton")->isChecked()); // the input's unit is another choice
    // The entry itself is not changed by the unit button; the same cells are filled again, with
    // 22.24 km divided by 1.609344 giving 13.82 miles.
    EXPECT_EQ(times->item(1, 1)->text(), cell(" 13.82 mi"));
    EXPECT_EQ(times->item(1, 2)->text(), cell(" 13.11 mi"));
}

TEST_F(ListEditorWindowsTest, NameHoldingTheFieldSeparatorIsRefused) {
    start();
    QDialog* window = open("MnuCommonAdd", "courseAddFrm");
    // Nine characters, so the name fits the limit of 12 and the separator arrives whole. Once
    // stored, it would split the entry in the wrong place: the name would read back as "a" and the
    // value as "b".
    setText("TextDesc", QStringLiteral("a|!klv!|b"), window);
    setText("Distance", QStringLiteral("5"), window);
    click("AddDist", window);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].title, QStringLiteral("Add Standard Distance"));
    EXPECT_TRUE(ui.messages()[0].text.contains(QStringLiteral("|!klv!|")));
    EXPECT_EQ(state->courses().count(), 0);
    EXPECT_FALSE(ini().contains("CourseEntry"));
}

TEST_F(ListEditorWindowsTest, DescriptionsAreCutAtTheirLimit) {
    start();
    click("Calculate");
    QDialog* course = open("MnuCommonAdd", "courseAddFrm");
    setText("TextDesc", QStringLiteral("ABCDEFGHIJKLMNOPQRST"), course);
    // Twelve of the twenty letters are left, and fourteen in the time window below, matching the
    // limits of the two fields.
    EXPECT_EQ(text("TextDesc", course), QStringLiteral("ABCDEFGHIJKL"));
    click("Quit", course);
    QDialog* time = open("MnuTimeAdd", "gridAddTimeFrm");
    setText("TextDesc", QStringLiteral("ABCDEFGHIJKLMNOPQRST"), time);
    EXPECT_EQ(text("TextDesc", time), QStringLiteral("ABCDEFGHIJKLMN"));
}

TEST_F(ListEditorWindowsTest, FailedSaveIsReportedOnceAndTheChangeKeptInMemory) {
    QDir().mkpath(iniPath); // a folder where the settings file should be: every write fails
    start();
    click("Calculate");
    // Clears whatever was reported up to here, so that the counts below belong to the steps that
    // follow.
    ui.clear();

    QDialog* add = open("MnuTimeAdd", "gridAddTimeFrm");
    setText("TextDesc", QStringLiteral("Hour"), add);
    setText("TimeBox", QStringLiteral("1:00:00"), add);
    click("AddEntry", add);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].title, QStringLiteral("Add Time Grid Entry"));
    // The message names the file by its drive path, not by its place under the temporary folder.
    EXPECT_TRUE(ui.messages()[0].text.contains(QStringLiteral("C:\\WINDOWS\\KALVORA3.INI")));
    // The new entry shows in the grid although it could not be written.
    EXPECT_EQ(grid("TimeGrid")->rowCount(), 2);
    click("Quit", add);

    ui.clear();
    QDialog* removal = open("MnuTimeRemove", "gridSubTimeFrm");
    auto* list = find<QListWidget>("RemoveList", removal);
    // The file never held this entry, so the removal window must take its list from memory.
    ASSERT_EQ(listTexts(list), QStringList({"Hour"}));
    clickItem(list, 0);
    click("RemoveSelection", removal);
    ASSERT_EQ(ui.messages().size(), 1);
    // A failed save is reported under the window's caption, while the refusal for a missing
    // selection uses "Remove Time Entry".
    EXPECT_EQ(ui.messages()[0].title, QStringLiteral("Remove Time Grid Entry"));
    EXPECT_EQ(grid("TimeGrid")->rowCount(), 1);
    click("Quit", removal);

    ui.clear();
    QDialog* course = open("MnuCommonAdd", "courseAddFrm");
    setText("TextDesc", QStringLiteral("10k"), course);
    setText("Distance", QStringLiteral("10"), course);
    click("AddDist", course);
    EXPECT_EQ(ui.messages().size(), 1);
    // The distance box is refilled even when the save fails, so it stays in step with the list in
    // memory.
    ASSERT_EQ(find<QComboBox>("DistanceBox")->count(), 1);
    EXPECT_EQ(find<QComboBox>("DistanceBox")->itemText(0), QStringLiteral("10k"));
}

TEST_F(ListEditorWindowsTest, WindowsKeepTheirStateBetweenOpeningsAndOpenHelpAtTheirContext) {
    start();
    click("Calculate");
    QDialog* window = open("MnuCommonAdd", "courseAddFrm");
    setText("TextDesc", QStringLiteral("kept"), window);
    click("miButton", window);
    click("Quit", window);
    // Comparing the pointers shows that the window was hidden by Quit and not built anew, which is
    // why its fields can survive.
    EXPECT_EQ(open("MnuCommonAdd", "courseAddFrm"), window);
    EXPECT_EQ(text("TextDesc", window), QStringLiteral("kept"));
    EXPECT_TRUE(find<QRadioButton>("miButton", window)->isChecked());
    click("Quit", window);

    platform::HelpKeyFilter filter(help, context->helpFile);
    // Installed on the application, the filter sees key presses for the controls of whichever
    // window is open.
    qApp->installEventFilter(&filter);
    struct Row {
        const char* menu;
        const char* window;
        const char* control;
        int context;
    };
    // One window from each of the three pairs. The key goes to a control inside the window, so the
    // help context has to be found from there.
    const Row rows[] = {
        {"MnuCommonAdd", "courseAddFrm", "Distance", 4010},
        {"MnuDistRemove", "gridSubDistFrm", "RemoveList", 4020},
        {"MnuTimeAdd", "gridAddTimeFrm", "TimeBox", 4030},
    };
    for (const Row& row : rows) {
        QDialog* opened = open(row.menu, row.window);
        QWidget* control = find<QWidget>(row.control, opened);
        // A widget receives the keyboard focus only in the active window, so activation has to
        // come before setFocus().
        QApplication::setActiveWindow(opened);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F1);
        // Must be fatal, because last() may not be called on an empty list.
        ASSERT_FALSE(help.requests().isEmpty()) << row.window;
        EXPECT_EQ(help.requests().last().context, row.context) << row.window;
        click("Quit", opened);
    }
    // Taken out before the filter, a local object, goes out of scope.
    qApp->removeEventFilter(&filter);
}

} // namespace

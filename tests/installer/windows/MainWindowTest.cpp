// SPDX-License-Identifier: GPL-3.0-or-later
// The installer's main window on the offscreen platform, driven by objectName against
// recorded commands: the controls a script asks for, masks, options and the destination
// feeding the disk-space lines, Install, Exit, Escape, Help and browsing.
#include "DialogDriver.h"
#include "QtPrinters.h"
#include "WindowsUi.h"

#include "installer/windows/InstallerMainWindow.h"
#include "support/TestScope.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace installer;

// Drives a real main window by the object names of its controls, with commands that only write
// down what the window asks for and give back answers set by the test. The fixture's open builds
// and shows the window and lets its first disk-space request run; click, text and checkedStates
// then act on it and read it. A test changes the settings or resources before open, as the window
// is made from them there. The recorded calls are kept when a window is opened again in the same
// test, so checks look at the last call or at a difference in count.
class RecordingCommands : public MainWindowCommands {
public:
    // source is empty when the window shows no source field, which is different from a field with
    // no text in it.
    struct InstallCall {
        std::optional<QString> source;
        QString destination;
        QString options;
    };

    // Records the call as "destination|options". The figures are fixed at 12 and 345, and they
    // count as valid only if the destination has a drive and a root, so "KALVORA" makes the window
    // show dashes and "D:\APPS" the numbers.
    SpaceFigures recomputeDiskSpace(const QString& destination, const QString& options) override {
        spaceCalls << destination + QLatin1Char('|') + options;
        return {hasDriveAndRoot(destination), 12, 345};
    }
    InstallOutcome install(const std::optional<QString>& source, const QString& destination,
                           const QString& options) override {
        installs.append({source, destination, options});
        return outcome;
    }
    // Returns whatever the test put in chosen; an empty value plays the part of a cancelled
    // browser.
    std::optional<QString> chooseDirectory(DirectoryChoice which) override {
        choices.append(which);
        return chosen;
    }

    QStringList spaceCalls;
    QList<InstallCall> installs;
    QList<DirectoryChoice> choices;
    // Refused unless a test says otherwise, so that pressing Install leaves the window open for
    // further steps.
    InstallOutcome outcome = InstallOutcome::Refused;
    std::optional<QString> chosen;
};

// The masks hold one digit for each option, in braces. The normal mask 110 agrees with the
// starting selection, so Normal returns to the state in which the window opened; Minimum leaves
// the first option only.
MainWindowSettings threeOptions() {
    MainWindowSettings settings;
    settings.windowText = QStringLiteral("Installs the program.");
    settings.startDestDir = QStringLiteral("C:\\KALVORA");
    settings.optionCount = 3;
    settings.options = {
        {QStringLiteral("Program"), true}, {QStringLiteral("Help"), true}, {QStringLiteral("Group"), false}};
    settings.normalMask = QStringLiteral("{110}");
    settings.minimumMask = QStringLiteral("{100}");
    return settings;
}

class MainWindowFixture : public windowstest::WindowsUiFixture {
protected:
    // Declared before the window, which is handed a reference to it, and so destroyed after it.
    RecordingCommands commands;
    std::unique_ptr<InstallerMainWindow> window;

    // May be called again in the same test: the new window is built first, then the old one is
    // destroyed by the assignment. The ui is pointed at the new one straight afterwards.
    void open(const MainWindowSettings& settings, const QString& source = QStringLiteral("A:\\")) {
        window = std::make_unique<InstallerMainWindow>(resources, settings, QStringLiteral("Install"), source,
                                                       commands, ui);
        ui.setMainWindow(window.get());
        window->show();
        QApplication::processEvents(); // the first disk-space computation
    }
    // Gives null if there is no such child or if it is not of type T, so tests use it both to
    // reach a control and to prove its absence.
    template <typename T = QWidget> T* find(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    QString text(const char* name) const { return find<QLabel>(name)->text(); }
    void click(const char* name) {
        auto* button = find<QAbstractButton>(name);
        // Leaves only this function when it fails; the test itself carries on.
        ASSERT_NE(button, nullptr) << name;
        // A check box or radio button takes clicks on its indicator and text only.
        const bool option = !qobject_cast<QPushButton*>(button);
        // A null QPoint makes QTest click the middle of the widget, which suits a push button. The
        // middle of a wide option could lie beyond its text, hence the point 6 pixels from the
        // left edge.
        QTest::mouseClick(button, Qt::LeftButton, {}, option ? QPoint(6, button->height() / 2) : QPoint());
    }
    // Walks Option1, Option2 and so on until a name is missing. The string has one digit for each
    // button there is, such as 110 for three options, and is empty if there are none.
    QString checkedStates() const {
        QString states;
        for (int i = 1; auto* option = window->findChild<QAbstractButton*>(QStringLiteral("Option%1").arg(i));
             ++i)
            states += option->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return states;
    }
};

TEST_F(MainWindowFixture, ThreeOptionsWithMinimumButtons) {
    open(threeOptions());
    EXPECT_EQ(window->objectName(), QStringLiteral("Ostrel"));
    for (const char* name : {"OptionsGroup", "Option1", "Option2", "Option3", "NormalButton", "MinimumButton",
                             "DestinationEdit", "DestinationBrowse", "InstallButton", "ExitButton"})
        EXPECT_NE(find(name), nullptr) << name;
    for (const char* name : {"Option4", "BlackLine", "SourceEdit", "SourceBrowse", "HelpButton"})
        EXPECT_EQ(find(name), nullptr) << name;
    EXPECT_NE(find<QCheckBox>("Option1"), nullptr);
    EXPECT_EQ(checkedStates(), QStringLiteral("110"));
    EXPECT_EQ(find<QLineEdit>("DestinationEdit")->text(), QStringLiteral("C:\\KALVORA"));
    EXPECT_TRUE(find<QPushButton>("InstallButton")->isDefault());
    EXPECT_EQ(window->focusWidget(), find("InstallButton"));
}

TEST_F(MainWindowFixture, NoOptionsGiveTheBlackLineOnly) {
    MainWindowSettings settings;
    open(settings);
    ASSERT_NE(find("BlackLine"), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(find("BlackLine"))->role(), QAccessible::Separator);
    for (const char* name : {"OptionsGroup", "Option1", "NormalButton", "MinimumButton"})
        EXPECT_EQ(find(name), nullptr) << name;
    EXPECT_EQ(find<QLineEdit>("DestinationEdit")->text(), QString());
}

TEST_F(MainWindowFixture, OptionsWithoutMinOptionsHaveNoMaskButtons) {
    MainWindowSettings settings = threeOptions();
    // The minimum mask decides about both buttons: Normal disappears too, although its own mask is
    // still set.
    settings.minimumMask.clear();
    open(settings);
    EXPECT_NE(find("Option3"), nullptr);
    EXPECT_EQ(find("NormalButton"), nullptr);
    EXPECT_EQ(find("MinimumButton"), nullptr);
}

TEST_F(MainWindowFixture, SpaceLinesFollowOptionsMasksAndDestination) {
    open(threeOptions());
    ASSERT_FALSE(commands.spaceCalls.isEmpty());
    // Looks at the last request, because the number of requests made while the window opens is not
    // what is tested.
    EXPECT_EQ(commands.spaceCalls.last(), QStringLiteral("C:\\KALVORA|110"));
    EXPECT_EQ(text("RequiredSpace"), QStringLiteral("12"));
    EXPECT_EQ(text("FreeSpace"), QStringLiteral("345"));

    // Minimum sets 100, the click on option 3 adds to that and gives 101, and Normal then
    // overrides the click with 110. Each step must reach the disk-space request as well as the
    // buttons.
    click("MinimumButton");
    EXPECT_EQ(checkedStates(), QStringLiteral("100"));
    EXPECT_EQ(commands.spaceCalls.last(), QStringLiteral("C:\\KALVORA|100"));
    click("Option3");
    EXPECT_EQ(commands.spaceCalls.last(), QStringLiteral("C:\\KALVORA|101"));
    click("NormalButton");
    EXPECT_EQ(checkedStates(), QStringLiteral("110"));
    EXPECT_EQ(commands.spaceCalls.last(), QStringLiteral("C:\\KALVORA|110"));

    auto* destination = find<QLineEdit>("DestinationEdit");
    destination->clear();
    // No drive is typed, so the recorded commands report invalid figures and both lines must turn
    // to dashes instead of keeping the old numbers.
    QTest::keyClicks(destination, QStringLiteral("kalvora"));
    EXPECT_EQ(destination->text(), QStringLiteral("KALVORA")); // typed in upper case
    EXPECT_EQ(text("RequiredSpace"), QStringLiteral("- - - - -"));
    EXPECT_EQ(text("FreeSpace"), QStringLiteral("- - - - -"));
    destination->clear();
    QTest::keyClicks(destination, QStringLiteral("d:\\apps"));
    EXPECT_EQ(commands.spaceCalls.last(), QStringLiteral("D:\\APPS|110"));
    EXPECT_EQ(text("FreeSpace"), QStringLiteral("345"));
}

TEST_F(MainWindowFixture, RadioButtonsTakeAMaskThatClearsThemAll) {
    MainWindowSettings settings = threeOptions();
    settings.showAsRadio = true;
    // Clearing all is the hard case, as an exclusive group of radio buttons does not by itself let
    // its checked button be cleared.
    settings.minimumMask = QStringLiteral("{000}");
    // Selection and normal mask are changed together to 100, so that one radio button is selected
    // at the start.
    settings.options[1].initiallySelected = false;
    settings.normalMask = QStringLiteral("{100}");
    open(settings);
    EXPECT_NE(find<QRadioButton>("Option1"), nullptr);
    click("MinimumButton");
    EXPECT_EQ(checkedStates(), QStringLiteral("000"));
    click("Option2");
    EXPECT_EQ(checkedStates(), QStringLiteral("010"));
    click("Option3");
    EXPECT_EQ(checkedStates(), QStringLiteral("001")); // still one of a group
}

TEST_F(MainWindowFixture, RadioButtonsStartAsTheScriptSaysEvenWhenSeveralAreSelected) {
    // Setting a state is not a click: only clicks make radio buttons exclusive, so the
    // starting states are the normal mask, and Normal gives them back.
    MainWindowSettings settings = threeOptions();
    settings.showAsRadio = true;
    open(settings);
    EXPECT_EQ(checkedStates(), QStringLiteral("110"));
    EXPECT_EQ(commands.spaceCalls.last(), QStringLiteral("C:\\KALVORA|110"));
    // Going to 100 and back shows that a mask, too, can select two radio buttons at once.
    click("MinimumButton");
    click("NormalButton");
    EXPECT_EQ(checkedStates(), QStringLiteral("110"));
    click("Option3"); // a click leaves only the clicked one selected
    EXPECT_EQ(checkedStates(), QStringLiteral("001"));
}

TEST_F(MainWindowFixture, ScreenReaderToggleRecomputesTheFigures) {
    // The accessibility toggle action changes the state without a click.
    struct ToggleCase {
        bool radio;
        const char* option;
        const char* states;
        const char* lastCall;
    };
    const ToggleCase cases[] = {
        {false, "Option3", "111", "C:\\KALVORA|111"},
        {false, "Option1", "010", "C:\\KALVORA|010"},
        {true, "Option3", "001", "C:\\KALVORA|001"},
    };
    for (const ToggleCase& c : cases) {
        MainWindowSettings settings = threeOptions();
        settings.showAsRadio = c.radio;
        open(settings);
        // Taken after open, whose own requests, like those of the earlier rounds, are already in
        // the list.
        const qsizetype before = commands.spaceCalls.size();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(find(c.option));
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->actionInterface(), nullptr);
        // In the radio case, toggling option 3 turns 110 into 001. Three buttons change state, but
        // only a single request may follow.
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(checkedStates(), QString::fromLatin1(c.states)) << c.option;
        EXPECT_EQ(commands.spaceCalls.size(), before + 1) << c.option; // once, not per button
        EXPECT_EQ(commands.spaceCalls.last(), QString::fromLatin1(c.lastCall)) << c.option;
    }
}

TEST_F(MainWindowFixture, AltOMovesToTheFirstOptionWhicheverWasFocusedLast) {
    open(threeOptions());
    window->activateWindow();
    // Option 3 is made the last focused option before the keys move to Install; otherwise landing
    // on option 1 would not show that the earlier focus is ignored.
    find("Option3")->setFocus();
    find<QPushButton>("InstallButton")->setFocus();
    QTest::keyClick(window.get(), Qt::Key_O, Qt::AltModifier);
    ASSERT_NE(window->focusWidget(), nullptr);
    EXPECT_EQ(window->focusWidget()->objectName(), QStringLiteral("Option1"));
}

TEST_F(MainWindowFixture, ALongTextScrollsInsideAWindowThatFitsTheScreen) {
    // 120 lines (363 characters with their line breaks) used to make a window taller than
    // the screen, placed above its top.
    MainWindowSettings settings = threeOptions();
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("ab");
    settings.windowText = lines.join(QLatin1Char('\n'));
    open(settings);
    // The screen without the parts that the desktop reserves, so it can be smaller than the full
    // screen.
    const QRect available = window->screen()->availableGeometry();
    EXPECT_LE(window->frameGeometry().height(), available.height());
    EXPECT_GE(window->y(), available.top());
    auto* area = find<QScrollArea>("WindowTextArea");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->widget(), find("WindowText"));
    // A maximum above zero means that part of the text lies outside the visible area and can be
    // scrolled to.
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    // Every control stays in the window.
    for (const char* name : {"Option3", "MinimumButton", "DestinationEdit", "InstallButton", "ExitButton"}) {
        QWidget* control = find(name);
        ASSERT_NE(control, nullptr) << name;
        // Options and mask buttons may sit inside the group box, so their position is mapped to
        // the window before it is compared with the window's rectangle.
        const QRect inWindow(control->mapTo(window.get(), QPoint()), control->size());
        EXPECT_TRUE(window->rect().contains(inWindow)) << name;
    }

    // A text that fits keeps the plain layout.
    open(threeOptions());
    EXPECT_EQ(find("WindowTextArea"), nullptr);
    EXPECT_EQ(find("WindowText")->parentWidget(), window.get());
}

TEST_F(MainWindowFixture, EnterInstallsWithTheFieldsAndOptions) {
    open(threeOptions());
    auto* destination = find<QLineEdit>("DestinationEdit");
    destination->setFocus();
    destination->setText(QStringLiteral("C:\\KALVORA\\"));
    // The key goes to the field and not to the button: Enter must reach Install as the window's
    // default button.
    QTest::keyClick(destination, Qt::Key_Return);
    ASSERT_EQ(commands.installs.size(), 1);
    // These settings show no source field, so no source is handed over, although open passed "A:\"
    // to the window.
    EXPECT_EQ(commands.installs[0].source, std::nullopt);
    EXPECT_EQ(commands.installs[0].destination, QStringLiteral("C:\\KALVORA\\"));
    EXPECT_EQ(commands.installs[0].options, QStringLiteral("110"));
    // The first call was refused, and the window must still accept another press.
    click("InstallButton");
    EXPECT_EQ(commands.installs.size(), 2);
}

TEST_F(MainWindowFixture, SourceFieldGoesToInstall) {
    MainWindowSettings settings = threeOptions();
    settings.showSourceDir = true;
    open(settings, QStringLiteral("B:\\DISK1\\"));
    auto* source = find<QLineEdit>("SourceEdit");
    ASSERT_NE(source, nullptr);
    EXPECT_NE(find("SourceBrowse"), nullptr);
    EXPECT_EQ(source->text(), QStringLiteral("B:\\DISK1\\"));
    source->clear();
    QTest::keyClicks(source, QStringLiteral("a:\\"));
    click("InstallButton");
    ASSERT_EQ(commands.installs.size(), 1);
    // Typed as "a:\" and handed over in upper case, like the destination.
    EXPECT_EQ(commands.installs[0].source, QStringLiteral("A:\\"));
}

TEST_F(MainWindowFixture, OutcomesOfInstall) {
    open(threeOptions());
    QSignalSpy quit(window.get(), &InstallerMainWindow::quitRequested);

    commands.outcome = InstallOutcome::Refused;
    // Forgets the requests made during open, so that the list holds only what follows from
    // Install.
    commands.spaceCalls.clear();
    click("InstallButton");
    QApplication::processEvents();
    EXPECT_EQ(quit.count(), 0);
    EXPECT_TRUE(commands.spaceCalls.isEmpty());

    commands.outcome = InstallOutcome::Aborted;
    click("InstallButton");
    EXPECT_TRUE(commands.spaceCalls.isEmpty()); // posted, as the old WM_COMMAND 1501 was
    QApplication::processEvents();
    // Only an aborted installation brings a new computation of the figures, and exactly one.
    EXPECT_EQ(commands.spaceCalls.size(), 1);
    EXPECT_EQ(quit.count(), 0);

    commands.outcome = InstallOutcome::Completed;
    click("InstallButton");
    EXPECT_EQ(quit.count(), 1);
}

TEST_F(MainWindowFixture, ExitAndCloseEndTheInstallerEscapeDoesNot) {
    open(threeOptions());
    QSignalSpy quit(window.get(), &InstallerMainWindow::quitRequested);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(quit.count(), 0);
    EXPECT_TRUE(window->isVisible());
    click("ExitButton");
    EXPECT_EQ(quit.count(), 1);
    // Exit only emitted the signal, and nothing in this test acts on it, so the window is still
    // there to be closed and the count goes on to 2.
    window->close();
    EXPECT_EQ(quit.count(), 2);
    EXPECT_TRUE(commands.installs.isEmpty());
}

TEST_F(MainWindowFixture, MnemonicsReachTheirControls) {
    MainWindowSettings settings = threeOptions();
    settings.showSourceDir = true;
    // The mnemonic of an option comes from the text in the script; without the ampersand Alt+G
    // would reach nothing.
    settings.options[2].text = QStringLiteral("&Group");
    open(settings);
    window->activateWindow();
    struct MnemonicCase {
        Qt::Key key;
        const char* from;
        const char* focused;
    };
    // A button or option reached by its letter keeps the keys, as a mouse press on it would:
    // after Install's questions the keys come back to Install, not to the field typed in.
    const MnemonicCase cases[] = {
        {Qt::Key_O, "InstallButton", "Option1"}, // "&Options": the first option inside the group
        {Qt::Key_D, "InstallButton", "DestinationEdit"}, {Qt::Key_S, "InstallButton", "SourceEdit"},
        {Qt::Key_I, "DestinationEdit", "InstallButton"}, {Qt::Key_N, "DestinationEdit", "NormalButton"},
        {Qt::Key_M, "DestinationEdit", "MinimumButton"}, {Qt::Key_G, "DestinationEdit", "Option3"},
        {Qt::Key_B, "SourceEdit", "DestinationBrowse"},  {Qt::Key_R, "DestinationEdit", "SourceBrowse"},
        {Qt::Key_E, "DestinationEdit", "ExitButton"},
    };
    for (const MnemonicCase& c : cases) {
        // Each round starts from a control other than the one expected, so a key without effect
        // cannot pass.
        find(c.from)->setFocus();
        QTest::keyClick(window.get(), c.key, Qt::AltModifier);
        ASSERT_NE(window->focusWidget(), nullptr) << c.focused;
        EXPECT_EQ(window->focusWidget()->objectName(), QString::fromLatin1(c.focused));
    }
    // And each was pressed: the click comes once the button has shown itself down.
    QTest::qWait(250);
    EXPECT_EQ(commands.installs.size(), 1);
}

TEST_F(MainWindowFixture, CloseWhileItsMessageDialogIsOpenIsIgnored) {
    // The window manager's close button still reaches the disabled window.
    open(threeOptions());
    QSignalSpy quit(window.get(), &InstallerMainWindow::quitRequested);
    bool visibleAfterClose = false;
    // Runs while showMessageDialog below is waiting. The close is tried and its result noted
    // before No ends the dialog; checked afterwards, the window could not show what happened in
    // between.
    windowstest::onNextDialog([&](QDialog& d) {
        window->close();
        visibleAfterClose = window->isVisible();
        windowstest::clickButton(d, ResultNo);
    });
    EXPECT_EQ(ui.showMessageDialog(QStringLiteral("Create directory."), QStringLiteral("Install Option"),
                                   MessageStyle::YesNo, 1200, DialogOwner::MainWindow),
              ResultNo);
    EXPECT_EQ(quit.count(), 0);
    EXPECT_TRUE(visibleAfterClose);
    window->close(); // enabled again: Close ends the installer
    EXPECT_EQ(quit.count(), 1);
}

TEST_F(MainWindowFixture, HelpButtonAndF1WhenHelpIsAvailable) {
    // Set before open, since the window creates its Help button when it is built.
    resources.helpAvailable = true;
    open(threeOptions());
    click("HelpButton");
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_F1);
    ASSERT_EQ(help.requests().size(), 2);
    // Button and F1 ask for the same topic, 100; Help in the About dialog asks for 200.
    EXPECT_EQ(help.requests()[0].context, 100);
    EXPECT_EQ(help.requests()[1].context, 100);
}

TEST_F(MainWindowFixture, NoHelpNoHelpButtonAndF1DoesNothing) {
    open(threeOptions());
    EXPECT_EQ(find("HelpButton"), nullptr);
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_TRUE(help.requests().isEmpty());
}

TEST_F(MainWindowFixture, BrowseFillsTheField) {
    MainWindowSettings settings = threeOptions();
    settings.showSourceDir = true;
    open(settings);
    commands.chosen = QStringLiteral("D:\\GAMES");
    click("DestinationBrowse");
    EXPECT_EQ(find<QLineEdit>("DestinationEdit")->text(), QStringLiteral("D:\\GAMES"));
    commands.chosen = std::nullopt; // cancelled
    // A cancelled choice must leave the field alone, so it still shows the "A:\" that open passed
    // in.
    click("SourceBrowse");
    EXPECT_EQ(find<QLineEdit>("SourceEdit")->text(), QStringLiteral("A:\\"));
    EXPECT_EQ(commands.choices,
              (QList<DirectoryChoice>{DirectoryChoice::Destination, DirectoryChoice::Source}));

    settings.hideBrowseButton = true;
    open(settings);
    EXPECT_EQ(find("DestinationBrowse"), nullptr);
    EXPECT_EQ(find("SourceBrowse"), nullptr);
}

TEST_F(MainWindowFixture, FieldsHoldAtMost66Characters) {
    open(threeOptions());
    auto* destination = find<QLineEdit>("DestinationEdit");
    destination->clear();
    // 70 letters are typed and the last 4 are dropped; the 66 that remain are in upper case.
    QTest::keyClicks(destination, QString(70, QLatin1Char('x')));
    EXPECT_EQ(destination->text(), QString(66, QLatin1Char('X')));
}

// An option text of the given length: the words of a real one, repeated.
QString optionTextOfLength(int length) {
    const QString words = QStringLiteral("Sample running logs for the marathon and half marathon plans ");
    QString text;
    while (text.size() < length)
        text += words;
    // Trimmed after the cut, so the result can be a character short: the first 24 characters end
    // in the space after "for", which leaves 23.
    return text.left(length).trimmed();
}

// What is expected for one text at two places. A text shown whole has no tool tip; one cut short
// ends in an ellipsis and has the full text in its tool tip.
struct OptionTextCase {
    int length;
    bool radio;
    bool wholeBesideButtons; // option 1, beside Normal and Minimum
    bool wholeBelowThem;     // option 5, the group's whole width
};

TEST_F(MainWindowFixture, OptionTextsUseTheRoomThereIsAndEndInAnEllipsisBeyondIt) {
    const OptionTextCase cases[] = {
        {8, false, true, true},   {24, false, true, true},   {36, false, false, true},
        {40, false, false, true}, {60, false, false, false}, {400, false, false, false},
        {36, true, false, true},  {400, true, false, false},
    };
    for (const OptionTextCase& c : cases) {
        const QString text = optionTextOfLength(c.length);
        MainWindowSettings settings = threeOptions();
        settings.showAsRadio = c.radio;
        // Five options are the fewest that give both places: the first four rows lie beside the
        // mask buttons and the fifth is the first below them.
        settings.optionCount = 5;
        settings.options = QList<InstallOption>(5, {text, false});
        // Must not be empty, or Normal and Minimum would be missing and option 1 would have the
        // full width.
        settings.minimumMask = QStringLiteral("{10000}");
        open(settings);
        for (const int i : {1, 5}) {
            const bool whole = i == 1 ? c.wholeBesideButtons : c.wholeBelowThem;
            auto* option = window->findChild<QAbstractButton*>(QStringLiteral("Option%1").arg(i));
            const std::string where = std::to_string(c.length) + " characters, option " + std::to_string(i) +
                                      (c.radio ? ", radio" : "");
            ASSERT_NE(option, nullptr) << where;
            // Whatever it shows, it shows whole.
            EXPECT_LE(option->sizeHint().width(), option->width()) << where;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(option);
            EXPECT_EQ(accessible->text(QAccessible::Name), text) << where;
            if (whole) {
                EXPECT_EQ(option->text(), text) << where;
                EXPECT_TRUE(option->toolTip().isEmpty()) << where;
                continue;
            }
            const QString shown = option->text();
            ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << where << ": " << shown.toStdString();
            // Without the ellipsis, what is shown must be the beginning of the real text.
            EXPECT_TRUE(text.startsWith(shown.chopped(1))) << where;
            EXPECT_TRUE(option->toolTip().contains(text)) << where;
            // Not the tool tip's markup.
            EXPECT_EQ(accessible->text(QAccessible::Description), text) << where;
        }
    }
}

TEST_F(MainWindowFixture, TheKeyboardShowsTheWholeTextOfAnOptionCutShort) {
    MainWindowSettings settings = threeOptions();
    // The table above has texts of 60 characters cut in either place, so 120 are certain to be cut
    // beside the mask buttons.
    settings.options[1].text = optionTextOfLength(120);
    open(settings);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    find("Option1")->setFocus();
    // To whichever control has the focus at each event, as the keyboard sends them: the key's
    // release reaches the control it moved to.
    QWidget* const focused = nullptr;
    QTest::keyClick(focused, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), find("Option2"));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(settings.options[1].text));
    // Moves on to option 3, and the tip of option 2 must go with the focus. From there it takes
    // two steps back, through option 2, to reach option 1.
    QTest::keyClick(focused, Qt::Key_Tab);
    EXPECT_FALSE(QToolTip::isVisible());
    // An option shown whole has no tip to show.
    QTest::keyClick(focused, Qt::Key_Backtab);
    QTest::keyClick(focused, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), find("Option1"));
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(MainWindowFixture, ANarrowWindowWithWideButtonsCutsNoTextAndStacksNoButtons) {
    // The buttons become 105 points wide. Three of them need 315, while the settings below ask for
    // a window of only 248 - 40 = 208, so the window has to grow beyond what the script says.
    resources.buttonWidth = 45 + 60; // ExtraButtonWidth=60
    resources.helpAvailable = true;
    MainWindowSettings settings = threeOptions();
    settings.extraWidth = -40;
    settings.showSourceDir = true;
    open(settings);
    QList<QWidget*> bottom;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // Only direct children are compared, because the geometry of a widget is relative to its
        // parent and the window's rectangle would be the wrong measure for those deeper down.
        if (!child->isVisible() || child->parentWidget() != window.get())
            continue;
        const std::string name =
            child->objectName().toStdString() + " " +
            (qobject_cast<QLabel*>(child) ? qobject_cast<QLabel*>(child)->text().toStdString()
                                          : std::string());
        EXPECT_TRUE(window->rect().contains(child->geometry())) << name;
        // Labels that wrap are left out, since they may be narrower than their hint and still show
        // everything. For the others the margin on both sides is taken off, as only the text has
        // to fit.
        if (auto* label = qobject_cast<QLabel*>(child);
            label && !label->text().isEmpty() && !label->wordWrap())
            EXPECT_GE(label->width(), label->sizeHint().width() - 2 * label->margin()) << name;
    }
    const QWidget* buttons[] = {find("InstallButton"), find("ExitButton"), find("HelpButton")};
    for (int i = 1; i < 3; ++i)
        EXPECT_FALSE(buttons[i]->geometry().intersects(buttons[i - 1]->geometry())) << i;
}

TEST_F(MainWindowFixture, EveryControlHasAnAccessibleName) {
    resources.helpAvailable = true;
    MainWindowSettings settings = threeOptions();
    settings.showSourceDir = true;
    open(settings);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // Picks out the buttons, the fields and the two disk-space figures. The figures matter
        // because their text is a bare number or dashes; other labels carry their own words.
        if (!qobject_cast<QAbstractButton*>(child) && !qobject_cast<QLineEdit*>(child) &&
            child->objectName() != QLatin1String("RequiredSpace") &&
            child->objectName() != QLatin1String("FreeSpace"))
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(child);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << child->objectName().toStdString();
    }
}

TEST_F(MainWindowFixture, ContextMenuShowsTheAboutText) {
    resources.helpAvailable = true;
    open(threeOptions());
    windowstest::SeenDialog seen;
    // Queued before the event is sent, as the menu runs an event loop of its own and sendEvent
    // returns only after it closes.
    QTimer::singleShot(0, testsupport::testScope(), [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no context menu";
            return;
        }
        windowstest::onNextDialog(
            [](QDialog& d) {
                // Help leaves the dialog open, so OK has to follow to close it. Both are clicked
                // within one answer to the same dialog.
                windowstest::clickButton(d, HelpButtonId);
                windowstest::clickButton(d, ResultOk);
            },
            &seen, window.get());
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("About..."));
        // Returns once the About dialog has been answered, which is why its answer is set up
        // first. Closing the menu then lets the sendEvent below return.
        menu->actions().first()->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), window->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(window.get(), &event);
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.title, QStringLiteral("About..."));
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("Ostrel 2.04\n\nInstallation for MS Windows 3.1")));
    EXPECT_FALSE(seen.ownerEnabled);
    ASSERT_EQ(help.requests().size(), 1);
    EXPECT_EQ(help.requests()[0].context, 200);
}

} // namespace

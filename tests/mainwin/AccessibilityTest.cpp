// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainFormFixture.h"

#include "support/ScreenReaderScope.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>

namespace {

// What a screen reader speaks for a control: its caption, its buddy label's text or its own
// description.
QString spokenName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
}

bool isControl(QWidget* widget) {
    // Parts of composite widgets (headers, a combo box's popup) carry no name of ours.
    if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
        return false;
    if (qobject_cast<QLineEdit*>(widget) && qobject_cast<QComboBox*>(widget->parentWidget()))
        return false; // the combo box's own editor speaks through the combo box
    return qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
           qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractItemView*>(widget);
}

// The search windows are made when first opened.
const std::pair<const char*, const char*> SearchWindows[] = {{"MnuSearchNew", "SrchAddFrm"},
                                                             {"MnuSearchEdit", "SrchModFrm"},
                                                             {"MnuSearchDelete", "SrchSubFrm"},
                                                             {"mnuSrchLog", "SrchLogFrm"}};

class AccessibilityTest : public testsupport::MainFormFixture {
protected:
    void openSearchWindows() {
        for (const auto& [menu, window] : SearchWindows)
            whileOpen(menu, window, [](QDialog&) {});
    }
};

TEST_F(AccessibilityTest, EveryControlOfEveryWindowHasASpokenName) {
    start();
    click("Calculate");
    // The list editors, the calculators and the log update window are made when first opened;
    // the other windows exist from the start.
    for (const char* menu : {"MnuCommonAdd", "MnuCommonSub", "MnuDistAdd", "MnuDistRemove", "MnuTimeAdd",
                             "MnuTimeRemove", "MnuCalculator", "MnuTwoOfThree", "mnuUpdateLog"}) {
        action(menu)->trigger();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
                dialog->hide();
    }
    openSearchWindows();
    int checked = 0;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (!isControl(widget))
            continue;
        ++checked;
        const QWidget* window = widget->window();
        EXPECT_FALSE(spokenName(widget).isEmpty())
            << window->objectName().toStdString() << "/" << widget->objectName().toStdString() << " ("
            << widget->metaObject()->className() << ")";
    }
    EXPECT_GT(checked,
              80); // the main window, six editors, two log windows, two calculators, four search windows
}

// Every control can be reached with Tab; an option button through its group's stop (the arrows
// move within the group); a list or grid is one stop that Tab leaves again.
TEST_F(AccessibilityTest, EveryControlOfEveryWindowIsReachedByTab) {
    start();
    click("Calculate");
    for (const char* menu :
         {"MnuCommonAdd", "MnuCommonSub", "MnuDistAdd", "MnuDistRemove", "MnuTimeAdd", "MnuTimeRemove"}) {
        action(menu)->trigger();
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->hide();
    }
    openSearchWindows();
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (!isControl(widget))
            continue;
        SCOPED_TRACE(widget->window()->objectName().toStdString() + "/" + widget->objectName().toStdString());
        bool reached = widget->focusPolicy() & Qt::TabFocus;
        if (auto* option = qobject_cast<QRadioButton*>(widget); option && !reached) {
            for (QRadioButton* sibling :
                 option->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                reached = reached || (sibling->isChecked() && (sibling->focusPolicy() & Qt::TabFocus));
        }
        EXPECT_TRUE(reached);
        if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            EXPECT_FALSE(view->tabKeyNavigation()) << "Tab would walk its cells and never leave";
        }
    }
}

// A screen reader speaks the object that has the keyboard focus, which is not always the
// control itself: an editable combo box reports its editor as the focused object, and that
// must carry the name too.
TEST_F(AccessibilityTest, WhatTheKeyboardFocusLandsOnHasASpokenName) {
    start();
    click("Calculate");
    QApplication::setActiveWindow(form.get());
    QWidget* first = find<QWidget>("DistanceBox");
    first->setFocus();
    QWidget* focused = first;
    for (int stop = 0; stop < 30; ++stop) {
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(focused);
        ASSERT_NE(spoken, nullptr);
        // A view's focused cell speaks its own text; the focus inside a box is what counts.
        for (int depth = 0; depth < 4 && !qobject_cast<QAbstractItemView*>(focused); ++depth) {
            QAccessibleInterface* inner = spoken->focusChild();
            if (!inner || inner == spoken)
                break;
            spoken = inner;
        }
        EXPECT_FALSE(spoken->text(QAccessible::Name).trimmed().isEmpty())
            << focused->objectName().toStdString() << ": its focused " << int(spoken->role())
            << " has no name";
        QTest::keyClick(focused, Qt::Key_Tab);
        focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (focused == first)
            return;
    }
    ADD_FAILURE() << "Tab never came back";
}

TEST_F(AccessibilityTest, APressOnAMenuItemReturnsWhileItsWindowIsOpen) {
    start();
    click("Calculate");
    const std::pair<const char*, const char*> items[] = {
        {"mnuHelpAbout", "AboutBoxFrm"},
        {"mnuUpdateLog", "logUpdateFrm"},
        {"MnuLogInfo", "logChoiceFrm"},
        {"MnuCalculator", "CalculatorFrm"},
        {"MnuTwoOfThree", "TwoThreeFrm"},
        {"MnuDistAdd", "gridAddDistFrm"},
        SearchWindows[0],
        SearchWindows[1],
        SearchWindows[2],
        SearchWindows[3],
    };
    for (const auto& [item, windowName] : items) {
        SCOPED_TRACE(item);
        QAction* menuItem = action(item);
        auto* menu = qobject_cast<QMenu*>(menuItem->parent());
        ASSERT_NE(menu, nullptr);
        QAccessibleInterface* accessibleMenu = QAccessible::queryAccessibleInterface(menu);
        QAccessibleInterface* accessibleItem = accessibleMenu->child(int(menu->actions().indexOf(menuItem)));
        ASSERT_TRUE(accessibleItem && accessibleItem->actionInterface());

        // A nested event loop would run this while the press is still under way; it also closes
        // the window so that such a loop ends.
        bool pressReturned = false;
        bool ranInsideThePress = false;
        QTimer::singleShot(0, form.get(), [&] {
            ranInsideThePress = !pressReturned;
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->hide();
        });
        accessibleItem->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        pressReturned = true;
        auto* window = form->findChild<QWidget*>(QString::fromLatin1(windowName));
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isModal());
        QCoreApplication::processEvents();
        EXPECT_FALSE(ranInsideThePress);
        window->hide();
    }
}

// A command that answers with a message box at once (here a log that does not exist) must not
// hold a screen reader's press until the box is closed: the box comes after the press returns.
TEST_F(AccessibilityTest, APressOnAMenuItemReturnsBeforeItsMessage) {
    const testsupport::ScreenReaderScope screenReader;
    start();
    for (const char* item : {"MnuTotals", "MnuFatigue", "MnuExportLog"}) {
        SCOPED_TRACE(item);
        ui.clear();
        ASSERT_TRUE(testsupport::PressAsScreenReader(action(item)));
        EXPECT_TRUE(ui.messages().isEmpty()) << "the message came inside the press";
        QCoreApplication::processEvents();
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_TRUE(ui.messages().front().text.contains(QLatin1String("cannot be read")))
            << ui.messages().front().text.toStdString();
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->hide();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(window) && window->isVisible())
                window->hide();
    }
}

} // namespace

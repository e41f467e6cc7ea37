// SPDX-License-Identifier: GPL-3.0-or-later
// The message dialog on the offscreen platform: button sets and results, the default button,
// Escape and the close request, Help, the source field, sizing, the disabled owner that gets
// the keys back, and what a screen reader is told.
#include "DialogDriver.h"
#include "QtPrinters.h"
#include "WindowsUi.h"

#include "installer/core/FormatText.h"
#include "installer/core/InstallerUi.h"
#include "installer/windows/MessageText.h"
#include "installer/windows/TextFit.h"
#include "platform/UiServices.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace installer;
using windowstest::SeenDialog;

// Drives modal dialogs from the inside. A test first hands onNextDialog an action and then calls
// show or showMessageDialog, which returns once that action has ended the dialog; the order
// matters because nothing after the call runs while the dialog is open. Results come back through
// the return value, the source string, variables captured by reference and SeenDialog. The
// fixture's resources feed the dialog its settings, and its help and boxes members record help
// requests and message boxes.
class MessageDialogFixture : public windowstest::WindowsUiFixture {
protected:
    // Flag and path change together, so a test without help has neither the flag nor a file name
    // left over.
    void setHelp(bool available) {
        resources.helpAvailable = available;
        resources.helpFile = available ? QStringLiteral("/tmp/hlpA1B2C3.tmp") : QString();
    }
    // Uses help context 300, which the Help test looks for in the recorded requests, and no owner
    // window. Tests that need an owner call showMessageDialog themselves.
    int show(unsigned style, QString* source = nullptr,
             const QString& text = QStringLiteral("Installation complete.")) {
        return ui.showMessageDialog(text, QStringLiteral("Install Notice"), style, 300, DialogOwner::None,
                                    source);
    }
};

// The button lists hold object names in the expected order, "Button" plus the button's number,
// with Button500 for Help. The click value serves twice: it picks the button to press and is the
// result that show must return.
struct SetCase {
    unsigned style;
    QStringList buttons; // with help available
    QString defaultButton;
    int click;
};

TEST_F(MessageDialogFixture, ButtonSetsDefaultsAndResults) {
    setHelp(true);
    // 0x10F combines an unknown set with the second-button default. Help does stand second in that
    // dialog, yet the default stays on Button1, so Help is not counted when the default is chosen.
    const SetCase cases[] = {
        {0x0, {"Button1", "Button500"}, "Button1", ResultOk},
        {0x1, {"Button1", "Button2", "Button500"}, "Button1", ResultCancel},
        {0x101, {"Button1", "Button2", "Button500"}, "Button2", ResultOk},
        {0x2, {"Button3", "Button4", "Button5", "Button500"}, "Button3", ResultAbort},
        {0x102, {"Button3", "Button4", "Button5", "Button500"}, "Button4", ResultIgnore},
        {0x3, {"Button6", "Button7", "Button2", "Button500"}, "Button6", ResultNo},
        {0x4, {"Button6", "Button7", "Button500"}, "Button6", ResultYes},
        {0x104, {"Button6", "Button7", "Button500"}, "Button7", ResultNo},
        {0x5, {"Button1", "Button500"}, "Button1", ResultOk},
        {0x10F, {"Button1", "Button500"}, "Button1", ResultOk},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style);
        SeenDialog seen;
        windowstest::onNextDialog([&](QDialog& d) { windowstest::clickButton(d, c.click); }, &seen);
        EXPECT_EQ(show(c.style), c.click);
        // Stops here if no dialog appeared, because the checks below would then compare fields
        // that were never filled in.
        ASSERT_TRUE(seen.opened);
        EXPECT_EQ(seen.title, QStringLiteral("Install Notice"));
        EXPECT_EQ(seen.text, QStringLiteral("Installation complete."));
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.defaultButton, c.defaultButton);
        // Focus must start on the default button as well, so that Space and Enter give the same
        // answer in a dialog that has just opened.
        EXPECT_EQ(seen.focused, c.defaultButton);
    }
}

TEST_F(MessageDialogFixture, KeyboardAnswers) {
    struct KeyCase {
        const char* name;
        unsigned style;
        Qt::Key key;
        int result;
    };
    const KeyCase cases[] = {
        // Space presses the focused button: with 0x104 that is No.
        {"space on the second default", 0x104, Qt::Key_Space, ResultNo},
        {"space on the first default", 0x4, Qt::Key_Space, ResultYes},
        {"enter on the default", 0x102, Qt::Key_Return, ResultRetry},
        {"escape with a Cancel button", 0x3, Qt::Key_Escape, ResultCancel},
    };
    for (const KeyCase& c : cases) {
        windowstest::onNextDialog([&](QDialog& d) {
            // QTest delivers a key to the widget it is given. Space acts on a button, so it goes
            // to the one with the focus, while Enter and Escape go to the dialog, which turns them
            // into the default button and Cancel.
            QWidget* target = c.key == Qt::Key_Space ? d.focusWidget() : &d;
            QTest::keyClick(target, c.key);
        });
        EXPECT_EQ(show(c.style), c.result) << c.name;
    }
}

TEST_F(MessageDialogFixture, EscapeWithoutCancelDoesNothing) {
    bool stillOpen = false;
    windowstest::onNextDialog([&](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Escape);
        // Read between the two inputs: a plain QDialog would already have been rejected by Escape.
        // The Yes click is then what ends the dialog, and the result of ResultYes confirms it.
        stillOpen = d.isVisible();
        windowstest::clickButton(d, ResultYes);
    });
    EXPECT_EQ(show(MessageStyle::YesNo), ResultYes);
    EXPECT_TRUE(stillOpen);
}

TEST_F(MessageDialogFixture, CloseRequestGivesZero) {
    // The set includes a Cancel button, yet a close request must give ResultClosed and not
    // ResultCancel, so callers can tell the two apart.
    windowstest::onNextDialog([](QDialog& d) { d.close(); });
    EXPECT_EQ(show(MessageStyle::YesNoCancel), ResultClosed);
}

TEST_F(MessageDialogFixture, HelpOpensTheContextAndKeepsTheDialog) {
    setHelp(true);
    bool stillOpen = false;
    windowstest::onNextDialog([&](QDialog& d) {
        windowstest::clickButton(d, HelpButtonId);
        // The button and F1 are two routes to the same help, so two requests are expected, and
        // neither may end the dialog.
        QTest::keyClick(&d, Qt::Key_F1);
        stillOpen = d.isVisible();
        windowstest::clickButton(d, ResultOk);
    });
    EXPECT_EQ(show(MessageStyle::Ok), ResultOk);
    EXPECT_TRUE(stillOpen);
    // The size is asserted before the list is indexed, so a missing request fails the test instead
    // of reading past the end.
    ASSERT_EQ(help.requests().size(), 2);
    EXPECT_EQ(help.requests()[0].context, 300);
    EXPECT_EQ(help.requests()[1].context, 300);
    // The help copy start-up made (an HTML page).
    EXPECT_EQ(help.requests()[0].helpFile, QStringLiteral("/tmp/hlpA1B2C3.tmp"));
}

TEST_F(MessageDialogFixture, WithoutHelpNoHelpButtonAndF1DoesNothing) {
    setHelp(false);
    SeenDialog seen;
    windowstest::onNextDialog(
        [](QDialog& d) {
            QTest::keyClick(&d, Qt::Key_F1);
            windowstest::clickButton(d, ResultOk);
        },
        &seen);
    show(MessageStyle::Ok);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("Button1")});
    EXPECT_TRUE(help.requests().isEmpty());
}

TEST_F(MessageDialogFixture, SourceFieldOnOkStoresTheTypedDirectory) {
    QString source = QStringLiteral("B:\\DISK2");
    SeenDialog seen;
    windowstest::onNextDialog(
        [](QDialog& d) {
            auto* edit = d.findChild<QLineEdit*>(QStringLiteral("SourceEdit"));
            ASSERT_NE(edit, nullptr);
            // The field opens with the old path in it, so it is emptied first; otherwise the typed
            // keys could mix with "B:\DISK2\".
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("a:\\setup\\disk3\\"));
            windowstest::clickButton(d, ResultOk);
        },
        &seen);
    EXPECT_EQ(show(MessageStyle::OkCancel | MessageStyle::SourceField, &source), ResultOk);
    // SeenDialog holds the field as it was before the action ran, so this is the opening text and
    // not what was typed.
    EXPECT_EQ(seen.source, QStringLiteral("B:\\DISK2\\")); // shown with the backslash
    EXPECT_EQ(source, QStringLiteral("A:\\SETUP\\DISK3")); // typed in upper case, stored without it
}

// The backslash is added to the caller's own string, not just to the displayed copy, so it
// survives Cancel. The typed X is dropped, because the field is not read back on that path.
TEST_F(MessageDialogFixture, SourceFieldCancelKeepsTheAppendedBackslash) {
    QString source = QStringLiteral("B:\\DISK2");
    windowstest::onNextDialog([](QDialog& d) {
        QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("SourceEdit")), QStringLiteral("X"));
        windowstest::clickButton(d, ResultCancel);
    });
    EXPECT_EQ(show(MessageStyle::OkCancel | MessageStyle::SourceField, &source), ResultCancel);
    EXPECT_EQ(source, QStringLiteral("B:\\DISK2\\"));
}

TEST_F(MessageDialogFixture, SourceFieldHoldsAtMost66Characters) {
    QString source = QStringLiteral("C:\\");
    windowstest::onNextDialog([](QDialog& d) {
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("SourceEdit"));
        QTest::keyClicks(edit, QString(80, QLatin1Char('a')));
        // Eighty keys are typed, and the field stops accepting them at 66. On OK the 66th
        // character is lost as well. The text ends in a letter, so no trailing backslash is
        // removed and the stored length is exactly 65.
        EXPECT_EQ(edit->text().size(), 66);
        windowstest::clickButton(d, ResultOk);
    });
    show(MessageStyle::SourceField, &source);
    EXPECT_EQ(source.size(), 65); // the field is read into 65 characters
}

TEST_F(MessageDialogFixture, OwnerIsDisabledWhileTheDialogRuns) {
    QWidget owner;
    owner.show();
    // DialogOwner::MainWindow refers to the window registered here, so it has to be set before the
    // dialog is shown.
    ui.setMainWindow(&owner);
    SeenDialog seen;
    windowstest::onNextDialog([](QDialog& d) { windowstest::clickButton(d, ResultOk); }, &seen, &owner);
    ui.showMessageDialog(QStringLiteral("Text"), QStringLiteral("Title"), 0, 0, DialogOwner::MainWindow);
    // The owner's state is recorded while the dialog is open, which is why the owner is passed to
    // onNextDialog; the next check covers the time after it has closed.
    EXPECT_FALSE(seen.ownerEnabled);
    EXPECT_TRUE(owner.isEnabled());
}

TEST_F(MessageDialogFixture, TheOwnerGetsTheKeysBackWhenTheDialogEnds) {
    QWidget owner;
    new QPushButton(QStringLiteral("First"), &owner);
    auto* second = new QPushButton(QStringLiteral("Second"), &owner);
    owner.show();
    owner.activateWindow();
    // The owner must really be active first: QApplication::focusWidget reports a widget of the
    // active window, so without this the later focus check would have no starting point.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    second->setFocus();
    ui.setMainWindow(&owner);
    bool dialogActive = false;
    windowstest::onNextDialog([&](QDialog& d) {
        // Shows that the dialog did take activation. If it had not, the owner would have kept the
        // keys throughout and the checks below would pass without testing their return.
        dialogActive = QTest::qWaitForWindowActive(&d);
        windowstest::clickButton(d, ResultOk);
    });
    ui.showMessageDialog(QStringLiteral("Text"), QStringLiteral("Title"), 0, 0, DialogOwner::MainWindow);
    EXPECT_TRUE(dialogActive);
    // Activation arrives through window events after the dialog has ended, so the test waits for
    // it before looking at the active window and the focus.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&owner));
    EXPECT_EQ(QApplication::activeWindow(), &owner);
    // On the control that had them, not the first one.
    EXPECT_EQ(QApplication::focusWidget(), second);
}

TEST_F(MessageDialogFixture, TheTextIsStaticTextForScreenReaders) {
    SeenDialog seen;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    windowstest::onNextDialog(
        [&](QDialog& d) {
            QAccessibleInterface* text =
                QAccessible::queryAccessibleInterface(d.findChild<QWidget*>(QStringLiteral("MessageText")));
            // Role and name are copied out while the dialog is still open, since the label and its
            // accessible interface belong to the dialog.
            role = text->role();
            name = text->text(QAccessible::Name);
            windowstest::clickButton(d, ResultOk);
        },
        &seen);
    show(0, nullptr, QStringLiteral("Process aborted.\n\nInstallation not complete."));
    EXPECT_EQ(role, QAccessible::StaticText);
    EXPECT_EQ(name, QStringLiteral("Process aborted.\n\nInstallation not complete."));
}

TEST_F(MessageDialogFixture, EverythingFitsInsideTheDialog) {
    setHelp(true);
    // With a button width of 85 pt, 113 px at 96 pixels per inch, three buttons and Help ask for 5
    // * 113 = 565 px, so the button row can set the width instead of the text.
    resources.buttonWidth = 45 + 40; // a large ExtraButtonWidth
    // A long path with blanks, and one without: a dialog as wide as the line would push its
    // buttons off the screen.
    QStringList folders;
    for (int i = 1; i <= 10; ++i)
        folders << QStringLiteral("A VERY LONG FOLDER NAME NUMBER %1").arg(i);
    const QString texts[] = {
        QStringLiteral("OK."),
        QStringLiteral("Path must include drive letter.\n\n\rC:\\direc\\tory\\\tOK.\n\n\r"
                       "direc\\tory\tWrong."),
        QStringLiteral("Unable to open source file.\n\n\rZ:\\") + folders.join(u'\\') +
            QStringLiteral("\n\n\rFile not found."),
        QStringLiteral("Unable to open source file.\n\n\rZ:\\") + QString(400, u'X') +
            QStringLiteral("\n\n\rFile not found."),
    };
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    for (const QString& text : texts) {
        // The styles cover one button, three buttons in two different sets, and OK with Cancel
        // above which the source field takes its own row. Help is on, so the widest row holds four
        // buttons.
        for (const unsigned style : {0x0u, 0x2u, 0x3u, 0x2001u}) {
            // A fresh string for each dialog, because showing one with a source field can rewrite
            // it.
            QString source = QStringLiteral("A:\\");
            windowstest::onNextDialog([&](QDialog& d) {
                SCOPED_TRACE(testing::Message()
                             << text.size() << " characters, style 0x" << std::hex << style);
                EXPECT_LE(d.width(), screenWidth);
                const QRect client = d.rect();
                // A child's geometry is relative to its parent, so just the direct children can be
                // compared with the dialog's own rectangle.
                QList<QWidget*> children = d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
                for (const QWidget* child : children)
                    EXPECT_TRUE(client.contains(child->geometry())) << child->objectName().toStdString();
                const QList<QPushButton*> buttons = d.findChildren<QPushButton*>();
                for (int i = 0; i < buttons.size(); ++i)
                    for (int j = i + 1; j < buttons.size(); ++j)
                        EXPECT_FALSE(buttons[i]->geometry().intersects(buttons[j]->geometry()));
                auto* message = d.findChild<MessageText*>(QStringLiteral("MessageText"));
                ASSERT_NE(message, nullptr);
                // The label must be at least as large as the text it measured, otherwise the end
                // of a line or the last line would be cut off even though the label itself lies
                // inside the dialog.
                EXPECT_GE(message->width(), message->textSize().width());
                EXPECT_GE(message->height(), message->textSize().height());
                // Wrapped or not, a screen reader gets the text itself.
                EXPECT_EQ(QAccessible::queryAccessibleInterface(message)->text(QAccessible::Name),
                          platform::displayText(text));
                d.close();
            });
            show(style, &source, text);
        }
    }
}

} // namespace

namespace {

TEST_F(MessageDialogFixture, ErrorBoxWrapsALongValueAnywhere) {
    // Message 427 shows the value that grew too long: 400 characters without a blank were
    // cut at the box's right edge.
    const QString value = QStringLiteral("C:\\") + QString(397, u'X');
    const QString message = installer::formatMessage(427, {value});
    ui.showErrorBox(message, DialogOwner::None);
    ASSERT_EQ(boxes.messages().size(), 1);
    const QString shown = boxes.messages()[0].text;
    // The box text gains zero-width spaces (U+200B) as invisible break points; with them taken out
    // it must equal the message. The removal works on a copy because the label below needs the
    // text with its break points.
    EXPECT_EQ(QString(shown).remove(QChar(0x200B)), message); // nothing else changes
    QLabel label(shown);
    label.setWordWrap(true);
    label.setFont(resources.fonts.system);
    // The minimum width of a wrapping label depends on its longest unbreakable piece, so a value
    // under 300 px shows that the run of 397 letters can now be split.
    EXPECT_LT(label.minimumSizeHint().width(), 300);
    // Ordinary words keep their letters together.
    EXPECT_EQ(installer::breakableAnywhere(QStringLiteral("Unable to open file.\n\n\rC:\\SHORT\\A.TXT")),
              QStringLiteral("Unable to open file.\n\n\rC:\\SHORT\\A.TXT"));
}

} // namespace

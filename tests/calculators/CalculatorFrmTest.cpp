// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculators/windows/CalculatorFrm.h"

#include "KeySequence.h"

#include "platform/widgets/HelpKeyFilter.h"
#include "support/RecordingHelpService.h"
#include "support/ScriptedUiServices.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using calculators::CalculatorFrm;
using calculators::CalculatorKey;

// Drives the calculator window from outside, with typed characters and mouse clicks on its
// buttons, and reads the outcome from the Readout label, the HMS button's caption and the messages
// caught by the scripted services. The fixture gives each test a fresh window that is already
// shown. Rows within one test share that window, so the table tests begin each row with the cancel
// key to drop what the row before left behind. Expected readouts include the display's own blanks,
// as in "8 " and " 90 ".
const QString HelpFile = QStringLiteral("C:\\KALVORA\\KALVORA3.HLP");

class CalculatorFrmTest : public ::testing::Test {
protected:
    void SetUp() override { m_window.show(); }

    // A missing name records a failure and still returns null, as the ASSERT macros work only in
    // functions returning void. A caller that means to go on after that has to check the pointer
    // itself.
    QPushButton* button(const QString& name) const {
        auto* found = m_window.findChild<QPushButton*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString readout() const { return m_window.findChild<QLabel*>(QStringLiteral("Readout"))->text(); }
    // Typed into a key button: the window must see the keys before the button does.
    void type(const char* text) { QTest::keyClicks(button("Number7"), text); }
    // Takes captions separated by blanks, unlike type(), which takes bare characters:
    // multiplication is "X" here and "*" there. An unknown caption makes parseKeys throw, which
    // fails the test.
    void click(const std::string& keys) {
        for (const CalculatorKey key : calculatortest::parseKeys(keys))
            QTest::mouseClick(button(CalculatorFrm::controlName(key)), Qt::LeftButton);
    }

    platform::ScriptedUiServices m_ui;
    platform::RecordingHelpService m_help;
    // Holds a reference to m_ui, so it has to be declared after it: members are built in this
    // order and destroyed in reverse.
    CalculatorFrm m_window{m_ui};
};

TEST_F(CalculatorFrmTest, StartsEmpty) {
    EXPECT_EQ(m_window.objectName(), "CalculatorFrm");
    EXPECT_EQ(m_window.windowTitle(), "Time Calculator");
    EXPECT_EQ(readout(), "0 ");
    EXPECT_EQ(button("HMS")->text(), "->HMS");
}

TEST_F(CalculatorFrmTest, TypedWorkedSequences) {
    struct Row {
        const char* typed;
        const char* readout;
        const char* hmsCaption;
    };
    // 5 % after "200+" shows 5 % of 200, which is 10, and "=" then adds it to give 210. The "e"
    // drops only the 3, leaving 5+4. The "x" is no calculator key, so the time stays as it was.
    const Row rows[] = {
        {"5+3=", "8 ", "->HMS"},    {"1:30*3=", "4:30 ", "HMS->"}, {"10:00/2=", "5:00 ", "HMS->"},
        {"200+5%", "10 ", "->HMS"}, {"200+5%=", "210 ", "->HMS"},  {"-5", "-5 ", "->HMS"},
        {"5+3e4=", "9 ", "->HMS"},  {"1:30x", "1:30 ", "HMS->"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        type("c");
        type(row.typed);
        EXPECT_EQ(readout(), row.readout);
        EXPECT_EQ(button("HMS")->text(), row.hmsCaption);
    }
    EXPECT_TRUE(m_ui.messages().isEmpty());
}

TEST_F(CalculatorFrmTest, ClickedKeys) {
    struct Row {
        const char* keys;
        const char* readout;
    };
    // HMS turns 1:30 into 90 seconds and, pressed again, back into a time. M->Km treats a time as
    // a pace: 480 s a mile / 1.609344 is about 298 s a kilometre, shown as 4:58.
    const Row rows[] = {
        {"5 + 3 =", "8 "},
        {"1 : 3 0 X 3 =", "4:30 "},
        {"1 0 : 0 0 / 2 =", "5:00 "},
        {"2 0 0 + 5 %", "10 "},
        {"2 0 0 + 5 % =", "210 "},
        {"1 : 3 0 HMS", " 90 "},
        {"1 : 3 0 HMS HMS", "1:30.0 "},
        {"1 0 Km->M", " 6.21371192 "},
        {"8 : 0 0 M->Km", "4:58 "},
        {". 5 - 1 =", "-0.5 "},
        {"5 + 3 CE", "0 "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        click(std::string("C ") + row.keys);
        EXPECT_EQ(readout(), row.readout);
    }
}

TEST_F(CalculatorFrmTest, RefusalsAreShownAsCalculatorMessages) {
    // Each sequence gives one message, in this order, so index 2 below belongs to "5/0=".
    const char* const sequences[] = {"1:30%", "1:00*2:00=", "5/0=", "5/1:00="};
    for (const char* typed : sequences) {
        SCOPED_TRACE(typed);
        type("c");
        type(typed);
    }
    ASSERT_EQ(m_ui.messages().size(), 4);
    EXPECT_EQ(m_ui.messages()[2].text, "Can't divide by zero");
    for (const platform::Message& message : m_ui.messages()) {
        EXPECT_EQ(message.title, "Calculator");
        EXPECT_EQ(message.icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(message.buttons, platform::MessageButtons::Ok);
    }
}

TEST_F(CalculatorFrmTest, ReopeningRunsTheLoadReset) {
    type("1:30*3=");
    // Leaves a time half typed, so that the window closes in the middle of an entry.
    type("1:");
    m_window.close();
    EXPECT_FALSE(m_window.isVisible());
    m_window.show();
    EXPECT_EQ(readout(), "0 ");
    EXPECT_EQ(button("HMS")->text(), "->HMS");
    // The accumulator survives; the entry starts afresh.
    EXPECT_EQ(m_window.calculator().accumulator(), 270);
    type("2+2=");
    EXPECT_EQ(readout(), "4 ");
}

TEST_F(CalculatorFrmTest, LongNumbersStayWholeInTheReadout) {
    const auto* label = m_window.findChild<QLabel*>(QStringLiteral("Readout"));
    // Quotients with long decimal expansions; the last is -1/7 / 1000000 * 9, about -0.0000012857.
    for (const char* typed : {"5", "1/3=", "0-1/3=/1000=", "0-1/7=/1000000=*9="}) {
        SCOPED_TRACE(typed);
        type("c");
        type(typed);
        // Measured with the label's font as it is after this row, since the size may differ from
        // text to text.
        const QFontMetrics metrics(label->font());
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width());
    }
    // Short texts keep the full size.
    type("c5");
    // Coming after the long rows, this also shows that they leave no smaller font behind.
    EXPECT_EQ(label->font().pointSize(), 12);
}

TEST_F(CalculatorFrmTest, F1OpensTheCalculatorHelp) {
    // As in the program, one filter for the whole application serves F1.
    platform::HelpKeyFilter helpKeys(m_help, HelpFile);
    // A filter on the application sees events before the widget they are sent to, so F1 is caught
    // although a button receives it.
    QApplication::instance()->installEventFilter(&helpKeys);
    QTest::keyClick(button("Number7"), Qt::Key_F1);
    QApplication::instance()->removeEventFilter(&helpKeys);
    ASSERT_EQ(m_help.requests().size(), 1);
    EXPECT_EQ(m_help.requests()[0].helpFile, HelpFile);
    EXPECT_EQ(m_help.requests()[0].context, 6010);
}

TEST_F(CalculatorFrmTest, EveryKeyIsNamedForScreenReaders) {
    // Counts through the enumerators as integers, so it relies on values without gaps from Number0
    // to CancelEntry; a key placed after CancelEntry would go unchecked.
    for (int key = int(CalculatorKey::Number0); key <= int(CalculatorKey::CancelEntry); ++key) {
        QPushButton* found = button(CalculatorFrm::controlName(CalculatorKey(key)));
        ASSERT_NE(found, nullptr);
        EXPECT_FALSE(found->accessibleName().isEmpty()) << found->objectName().toStdString();
    }
    EXPECT_EQ(button("Number10")->text(), ":");
    EXPECT_EQ(button("Number11")->text(), ".");
    EXPECT_EQ(button("Operator2")->text(), "X");
    EXPECT_EQ(button("Operator2")->accessibleName(), "Times");
}

TEST_F(CalculatorFrmTest, ReturnAndKeypadEnterMeanEquals) {
    struct Row {
        const char* focused; // the key that has the focus: Return must not press it
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Pressing the focused key instead would show: Number7 would extend the 3 to 37, and Cancel
    // would clear the display.
    const Row rows[] = {
        {"Number7", Qt::Key_Return, Qt::NoModifier},
        {"Operator1", Qt::Key_Return, Qt::NoModifier},
        {"Number7", Qt::Key_Enter, Qt::KeypadModifier},
        {"Cancel", Qt::Key_Enter, Qt::KeypadModifier},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.focused);
        type("c5+3");
        button(row.focused)->setFocus();
        QTest::keyClick(button(row.focused), row.key, row.modifiers);
        EXPECT_EQ(readout(), "8 ");
    }
    EXPECT_TRUE(m_ui.messages().isEmpty());
}

// A screen reader hears the shown value, after every change of the display.
TEST_F(CalculatorFrmTest, TheReadoutSpeaksTheShownValue) {
    auto* readoutLabel = m_window.findChild<QLabel*>(QStringLiteral("Readout"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(readoutLabel);
    ASSERT_NE(accessible, nullptr);
    // The interface is fetched once and asked again after each key, so the name has to follow the
    // label's text.
    QStringList spoken{accessible->text(QAccessible::Name)};
    for (const char* typed : {"1", ":", "3", "0"}) {
        type(typed);
        spoken << accessible->text(QAccessible::Name);
    }
    click("HMS");
    spoken << accessible->text(QAccessible::Name);
    // The spoken values come without the blanks of the readout: " 90 " is heard as "90".
    EXPECT_EQ(spoken.join(QLatin1Char(' ')).toStdString(), "0 1 1: 1:3 1:30 90");
    EXPECT_FALSE(accessible->text(QAccessible::Description).isEmpty());
}

} // namespace

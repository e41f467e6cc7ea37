// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculators/windows/TwoThreeFrm.h"

#include "platform/widgets/HelpKeyFilter.h"
#include "support/RecordingHelpService.h"
#include "support/ScriptedUiServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using calculators::TwoThreeFrm;

const QString HelpFile = QStringLiteral("C:\\KALVORA\\KALVORA3.HLP");

// Each test builds a new window on two doubles: m_ui records the messages and m_help the help
// requests, so a test presses a button and then reads the boxes and the records.
class TwoThreeFrmTest : public ::testing::Test {
protected:
    void SetUp() override { m_window.show(); }

    // The lookup goes by Qt object name. It gives null for an unknown name, so callers must pass
    // the name of an existing box.
    QLineEdit* box(const char* name) const {
        return m_window.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    void click(const char* name) {
        QTest::mouseClick(m_window.findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    // Sets all three boxes, so nothing left from an earlier calculation can count as an entry; an
    // empty string empties its box.
    void fill(const char* distance, const char* time, const char* pace) {
        box("DistanceBox")->setText(QString::fromLatin1(distance));
        box("TimeBox")->setText(QString::fromLatin1(time));
        box("PaceBox")->setText(QString::fromLatin1(pace));
    }
    QStringList texts() const {
        return {box("DistanceBox")->text(), box("TimeBox")->text(), box("PaceBox")->text()};
    }

    // The window is built from both services, so they must stay declared above it; they are then
    // also destroyed after it.
    platform::ScriptedUiServices m_ui;
    platform::RecordingHelpService m_help;
    TwoThreeFrm m_window{m_ui, m_help, HelpFile};
};

TEST_F(TwoThreeFrmTest, CalculateFillsTheMissingBox) {
    EXPECT_EQ(m_window.windowTitle(), "Two of Three");
    EXPECT_EQ(texts(), QStringList({"", "", ""}));
    QTest::keyClicks(box("DistanceBox"), "10");
    QTest::keyClicks(box("TimeBox"), "26:58.38");
    click("Command1");
    // 26:58.38 is 1618.38 seconds; a tenth of that is 161.838 seconds, shown as 2:41.8.
    EXPECT_EQ(texts(), QStringList({"10", "26:58.38", "2:41.8"}));

    // Time and pace stay from the first calculation. The rounded pace is what counts now: 1618.38
    // / 161.8 gives 10.0023..., not the 10 typed before.
    box("DistanceBox")->clear();
    click("Command1");
    EXPECT_EQ(box("DistanceBox")->text(), " 10.002348578492");

    fill("10", "", "4:00");
    click("Command1");
    // Ten times 240 seconds is 2400 seconds, or 40:00.
    EXPECT_EQ(box("TimeBox")->text(), "40:00");
    EXPECT_TRUE(m_ui.messages().isEmpty());
}

TEST_F(TwoThreeFrmTest, OneBoxIsNotEnough) {
    fill("10", "", "");
    click("Command1");
    // Must be an ASSERT, because the next line reads element 0.
    ASSERT_EQ(m_ui.messages().size(), 1);
    const platform::Message& message = m_ui.messages()[0];
    EXPECT_EQ(message.title, "Two of Three");
    EXPECT_EQ(message.text, "INSUFFICIENT ENTRIES: You must fill in two of the boxes");
    EXPECT_EQ(message.icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(message.buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(texts(), QStringList({"10", "", ""}));
}

TEST_F(TwoThreeFrmTest, AValueNotAboveZeroIsNamedNotQuietlyReplaced) {
    // With the other two usable, the box is calculated as an empty one, and the user is told.
    fill("-10", "26:58.38", "2:41.8");
    click("Command1");
    EXPECT_EQ(texts(), QStringList({" 10.002348578492", "26:58.38", "2:41.8"}));
    ASSERT_EQ(m_ui.messages().size(), 1);
    EXPECT_TRUE(m_ui.messages()[0].text.startsWith("The distance \"-10\" is not a value greater than zero"));

    // With two boxes filled and one of them unusable, nothing changes and the box is named.
    fill("-10", "26:58.38", "");
    click("Command1");
    EXPECT_EQ(texts(), QStringList({"-10", "26:58.38", ""}));
    // The recorder keeps earlier messages, so the refusal is the second one, at index 1.
    ASSERT_EQ(m_ui.messages().size(), 2);
    const platform::Message& refusal = m_ui.messages()[1];
    EXPECT_EQ(refusal.title, "Two of Three");
    EXPECT_EQ(refusal.icon, platform::MessageIcon::Exclamation);
    EXPECT_TRUE(refusal.text.startsWith("The distance \"-10\" is not a value greater than zero"));
    EXPECT_TRUE(refusal.text.endsWith("fill in two of the boxes with values greater than zero."));
}

// An arithmetic failure is an outcome of its own: unlike too few entries it shows no message, and
// the typed texts stay.
TEST_F(TwoThreeFrmTest, AnArithmeticFailureChangesNothing) {
    fill("10", "600:00", "");
    click("Command1");
    EXPECT_TRUE(m_ui.messages().isEmpty());
    EXPECT_EQ(texts(), QStringList({"10", "600:00", ""}));
}

TEST_F(TwoThreeFrmTest, HelpOpensItsContext) {
    click("Command2");
    platform::HelpKeyFilter helpKeys(m_help, HelpFile);
    // A filter on the application sees the F1 press before the box does. It is installed for this
    // one key press and removed again before helpKeys goes out of scope.
    QApplication::instance()->installEventFilter(&helpKeys);
    QTest::keyClick(box("TimeBox"), Qt::Key_F1);
    QApplication::instance()->removeEventFilter(&helpKeys);
    // One request comes from the button and one from F1; both must lead to the same context.
    ASSERT_EQ(m_help.requests().size(), 2);
    for (const auto& request : m_help.requests()) {
        EXPECT_EQ(request.helpFile, HelpFile);
        EXPECT_EQ(request.context, 6020);
    }
}

// Quit only hides the window, so showing the same object again brings back the old texts.
TEST_F(TwoThreeFrmTest, QuitHidesAndKeepsTheBoxes) {
    fill("10", "26:58.38", "2:41.8");
    click("Command3");
    EXPECT_FALSE(m_window.isVisible());
    m_window.show();
    EXPECT_EQ(texts(), QStringList({"10", "26:58.38", "2:41.8"}));
}

TEST_F(TwoThreeFrmTest, BoxesAreNamedByTheirLabels) {
    for (const char* name : {"DistanceBox", "TimeBox", "PaceBox"}) {
        SCOPED_TRACE(name);
        bool hasLabel = false;
        // One label must meet both conditions: it is the buddy of the box, and its text equals the
        // box's accessible name.
        for (const QLabel* label : m_window.findChildren<QLabel*>())
            hasLabel =
                hasLabel || (label->buddy() == box(name) && label->text() == box(name)->accessibleName());
        EXPECT_TRUE(hasLabel);
    }
    EXPECT_EQ(m_window.findChild<QLabel*>(QStringLiteral("Label4"))->text(), "Fill Out Any Two Fields");
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Message texts and button sets, through the scripted double that tests use in their place.
#include "platform/UiServices.h"
#include "support/ScriptedUiServices.h"

#include <gtest/gtest.h>

namespace {

using platform::MessageButtons;
using platform::MessageResult;

// CR and LF next to each other count as one break in either order, and a lone CR becomes one too.
// Pairs are taken from the left: "a\n\r\n\rb" is two pairs and shows two breaks, where matching
// "\r\n" first would give three.
TEST(UiServicesTest, LineBreaksOfMessageTextsShowAsOne) {
    struct Row {
        const char* text;
        const char* shown;
    };
    const Row rows[] = {
        {"a\n\rb", "a\nb"}, {"a\r\nb", "a\nb"}, {"a\n\r\n\rb", "a\n\nb"}, {"a\rb", "a\nb"}, {"ab", "ab"}};
    for (const Row& row : rows)
        EXPECT_EQ(platform::displayText(QString::fromLatin1(row.text)), QString::fromLatin1(row.shown))
            << row.text;
}

TEST(UiServicesTest, ScriptedAnswersThenTheDefaultButton) {
    platform::ScriptedUiServices ui;
    ui.queueAnswer(MessageResult::No);
    EXPECT_EQ(ui.showMessage({"T", "q", platform::MessageIcon::Question, MessageButtons::YesNo}),
              MessageResult::No);
    // The one queued answer went to the call before, so this one falls to the default button; with
    // no index given that is the first of the set, Yes.
    EXPECT_EQ(ui.showMessage({"T", "q", platform::MessageIcon::Question, MessageButtons::YesNo}),
              MessageResult::Yes);
    // The last field is the default button's index, counted from 0: 2 in Abort, Retry, Ignore is
    // Ignore.
    EXPECT_EQ(ui.showMessage({"T", "q", platform::MessageIcon::Stop, MessageButtons::AbortRetryIgnore, 2}),
              MessageResult::Ignore);
    EXPECT_EQ(ui.showMessage({"T", "q", platform::MessageIcon::Stop, MessageButtons::RetryCancel, 7}),
              MessageResult::Retry); // a default beyond the set falls back to its first button
    ASSERT_EQ(ui.messages().size(), 4);
    EXPECT_EQ(ui.messages()[2].buttons, MessageButtons::AbortRetryIgnore);

    EXPECT_FALSE(ui.askSaveFile({"Save", "All|*.*", "C:\\KALVORA", "RUNLOG.TXT"}).has_value()); // cancelled
    ui.queueSaveFile(platform::SaveFileAnswer{"NEW.TXT", "C:\\LOGS"});
    EXPECT_EQ(ui.askSaveFile({"Save", "All|*.*", "C:\\KALVORA", "RUNLOG.TXT"})->directory,
              QStringLiteral("C:\\LOGS"));
    // The cancelled request is recorded as well as the answered one.
    EXPECT_EQ(ui.saveRequests().size(), 2);
    {
        // The guard needs a block of its own: the depth falls back to 0 when its destructor runs,
        // which must come before the last check.
        platform::BusyGuard busy(ui);
        EXPECT_EQ(ui.busyDepth(), 1);
    }
    EXPECT_EQ(ui.busyDepth(), 0);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/MessageButtons.h"

#include "installer/core/InstallerUi.h"

#include <gtest/gtest.h>

namespace installer {
namespace {

// Checks two mappings behind the message dialog: a style code to a button list, default index and
// source-field flag, and a button number to the number of its caption. Both tests walk a table of
// expected values, and a failure names the style in hex or the button number.
struct StyleCase {
    unsigned style;
    QList<int> buttons;
    int defaultIndex;
    bool sourceField;
};

TEST(MessageButtons, StyleCodeChoosesSetDefaultAndSourceField) {
    // The parts of a style act independently: 0x2101 is set 1 (OK, Cancel), plus 0x100, which
    // moves the default to index 1, plus 0x2000, which turns on the source field. With a single
    // button, 0x100 leaves the index at 0, since there is no second button to point at.
    const StyleCase cases[] = {
        {0x0, {ResultOk}, 0, false},
        {0x1, {ResultOk, ResultCancel}, 0, false},
        {0x101, {ResultOk, ResultCancel}, 1, false},
        {0x2, {ResultAbort, ResultRetry, ResultIgnore}, 0, false},
        {0x102, {ResultAbort, ResultRetry, ResultIgnore}, 1, false},
        {0x3, {ResultYes, ResultNo, ResultCancel}, 0, false},
        {0x4, {ResultYes, ResultNo}, 0, false},
        {0x104, {ResultYes, ResultNo}, 1, false},
        // Unknown sets give a single OK, which stays the default.
        {0x5, {ResultOk}, 0, false},
        {0xF, {ResultOk}, 0, false},
        {0x105, {ResultOk}, 0, false},
        {0x100, {ResultOk}, 0, false},
        {0x2000, {ResultOk}, 0, true},
        {0x2101, {ResultOk, ResultCancel}, 1, true},
    };
    for (const StyleCase& c : cases) {
        const MessageButtons set = MessageButtons::fromStyle(c.style);
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style);
        EXPECT_EQ(set.buttons, c.buttons);
        EXPECT_EQ(set.defaultIndex, c.defaultIndex);
        EXPECT_EQ(set.sourceField, c.sourceField);
    }
}

TEST(MessageButtons, CaptionsComeFromTheButtonNumbers) {
    const std::pair<int, int> cases[] = {{ResultOk, 903},    {ResultCancel, 904}, {ResultAbort, 910},
                                         {ResultRetry, 911}, {ResultIgnore, 912}, {ResultYes, 905},
                                         {ResultNo, 906},    {HelpButtonId, 902}};
    for (const auto& [button, caption] : cases)
        EXPECT_EQ(buttonCaptionId(button), caption) << "button " << button;
}

} // namespace
} // namespace installer

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UiServices.h"

#include <iterator>

namespace platform {

namespace {

// Fixes which buttons a message box offers and in what order, and turns message text into plain
// line breaks. buttonCount and buttonAt share one lookup, so a set outside the table is a lone Ok
// to both.
struct ButtonSet {
    int count;
    MessageResult buttons[3];
};

// By MessageButtons, in its order.
constexpr ButtonSet ButtonSets[] = {
    {1, {MessageResult::Ok}},
    {2, {MessageResult::Ok, MessageResult::Cancel}},
    {2, {MessageResult::Yes, MessageResult::No}},
    {3, {MessageResult::Yes, MessageResult::No, MessageResult::Cancel}},
    {2, {MessageResult::Retry, MessageResult::Cancel}},
    {3, {MessageResult::Abort, MessageResult::Retry, MessageResult::Ignore}},
};

const ButtonSet& buttonSet(MessageButtons buttons) {
    const auto index = std::size_t(buttons);
    return index < std::size(ButtonSets) ? ButtonSets[index] : ButtonSets[0];
}

} // namespace

int buttonCount(MessageButtons buttons) {
    return buttonSet(buttons).count;
}

MessageResult buttonAt(MessageButtons buttons, int index) {
    const ButtonSet& set = buttonSet(buttons);
    // Index 2 in YesNo is past the set and gives Yes, the first button, not an unused slot.
    return set.buttons[index >= 0 && index < set.count ? index : 0];
}

QString displayText(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Comes last: run first, it would make two breaks of one "\n\r".
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

} // namespace platform

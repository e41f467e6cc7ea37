// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/MessageButtons.h"

#include "installer/core/InstallerUi.h"

namespace installer {

// Turns a message style code into the row of buttons to show, the one preselected and whether a
// source field is wanted. The list order is the order on screen, and its numbers are what
// buttonCaptionId() translates into string table entries.
MessageButtons MessageButtons::fromStyle(unsigned style) {
    MessageButtons set;
    switch (style & MessageStyle::ButtonSetMask) {
    case MessageStyle::OkCancel:
        set.buttons = {ResultOk, ResultCancel};
        break;
    case MessageStyle::AbortRetryIgnore:
        set.buttons = {ResultAbort, ResultRetry, ResultIgnore};
        break;
    case MessageStyle::YesNoCancel:
        set.buttons = {ResultYes, ResultNo, ResultCancel};
        break;
    case MessageStyle::YesNo:
        set.buttons = {ResultYes, ResultNo};
        break;
    default:
        set.buttons = {ResultOk};
        break; // set 0 and every unknown set
    }
    // A lone OK button stays the default even with this bit set, so defaultIndex remains a valid
    // index.
    if ((style & MessageStyle::SecondDefault) && set.buttons.size() > 1)
        set.defaultIndex = 1;
    set.sourceField = (style & MessageStyle::SourceField) != 0;
    return set;
}

// Help belongs to no set, so its number is passed in separately; an unknown number gives 0.
int buttonCaptionId(int button) {
    switch (button) {
    case ResultOk:
        return 903;
    case ResultCancel:
        return 904;
    case ResultAbort:
        return 910;
    case ResultRetry:
        return 911;
    case ResultIgnore:
        return 912;
    case ResultYes:
        return 905;
    case ResultNo:
        return 906;
    case HelpButtonId:
        return 902;
    default:
        return 0;
    }
}

} // namespace installer

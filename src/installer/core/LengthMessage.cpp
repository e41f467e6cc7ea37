// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/LengthMessage.h"

#include "installer/core/FormatText.h"

namespace installer {

// Formats string 427 around the value; passing no title leaves the box its default.
void LengthMessage::valueTooLong(const QString& value) {
    m_ui.showErrorBox(formatMessage(427, {value}), DialogOwner::StatusDialog);
}

} // namespace installer

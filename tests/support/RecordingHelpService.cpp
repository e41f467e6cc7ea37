// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RecordingHelpService.h"

namespace platform {

// Appends each help request to one list in call order; a context request leaves partialKey empty,
// a keyword search stores context 0.
void RecordingHelpService::showContext(const QString& helpFile, int context) {
    m_requests.append({helpFile, context, {}});
}

void RecordingHelpService::searchKeyword(const QString& helpFile, const QString& partialKey) {
    m_requests.append({helpFile, 0, partialKey});
}

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/RecordingTextEditor.h"

namespace platform {

// Records each request before returning the set failure, so a request that fails is also on the
// list.
std::optional<QString> RecordingTextEditor::open(const EditorRequest& request) {
    m_requests.append(request);
    return m_failure;
}

} // namespace platform

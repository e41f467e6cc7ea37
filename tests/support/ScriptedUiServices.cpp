// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ScriptedUiServices.h"

#include "platform/widgets/HelpKeyFilter.h"

namespace platform {

// Stands in for a user by storing what it is asked and answering from queues. Each call records
// first, then takes the front of its own queue; an empty one yields a default button or a
// cancelled dialog. Save and open dialogs share one help list, which keeps their relative order.
MessageResult ScriptedUiServices::showMessage(const Message& message, QWidget*) {
    m_messages.append(message);
    if (!m_answers.empty()) {
        const MessageResult answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    return buttonAt(message.buttons, message.defaultButton);
}

void ScriptedUiServices::setBusy(bool busy) {
    // Nested calls add up: true, true, false leaves a depth of 1 and 2 counted calls.
    m_busyDepth += busy ? 1 : -1;
    if (busy)
        ++m_busyCalls;
}

std::optional<SaveFileAnswer> ScriptedUiServices::askSaveFile(const SaveFileRequest& request,
                                                              QWidget* owner) {
    m_saveRequests.append(request);
    // A help context of 0 counts as unset and falls back to the owner's.
    m_fileDialogHelp.append(
        {request.title, request.helpContext ? request.helpContext : helpContextOf(owner)});
    // A queued nullopt also cancels, but uses up its place in the script.
    if (m_saveAnswers.empty())
        return std::nullopt;
    auto answer = m_saveAnswers.front();
    m_saveAnswers.pop_front();
    return answer;
}

OpenFilesAnswer ScriptedUiServices::askOpenFiles(const OpenFilesRequest& request, QWidget* owner) {
    m_openRequests.append(request);
    m_fileDialogHelp.append(
        {request.title, request.helpContext ? request.helpContext : helpContextOf(owner)});
    if (m_openAnswers.empty())
        return {};
    const OpenFilesAnswer answer = m_openAnswers.front();
    m_openAnswers.pop_front();
    return answer;
}

// Drops records and unused answers alike; the busy counters keep their values.
void ScriptedUiServices::clear() {
    m_messages.clear();
    m_saveRequests.clear();
    m_answers.clear();
    m_saveAnswers.clear();
    m_openRequests.clear();
    m_openAnswers.clear();
    m_fileDialogHelp.clear();
}

} // namespace platform

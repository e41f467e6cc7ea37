// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UiServices without a screen: records every message and answers from a script of results
// (else with the default button).

#include "platform/UiServices.h"

#include <QList>
#include <QStringList>

#include <deque>

namespace platform {

class ScriptedUiServices : public UiServices {
public:
    MessageResult showMessage(const Message& message, QWidget* owner = nullptr) override;
    void setBusy(bool busy) override;
    std::optional<SaveFileAnswer> askSaveFile(const SaveFileRequest& request,
                                              QWidget* owner = nullptr) override;
    OpenFilesAnswer askOpenFiles(const OpenFilesRequest& request, QWidget* owner = nullptr) override;

    // Answers used in order by the next messages; when empty, the default button answers.
    void queueAnswer(MessageResult result) { m_answers.push_back(result); }
    // The next save dialogs answer these in order; when empty, they are cancelled.
    void queueSaveFile(std::optional<SaveFileAnswer> answer) { m_saveAnswers.push_back(answer); }

    // The next open dialogs answer these host paths in order; when empty, they are cancelled.
    void queueOpenFiles(const QStringList& paths, bool optionChecked = false) {
        m_openAnswers.push_back({paths, optionChecked});
    }

    const QList<Message>& messages() const { return m_messages; }
    const QList<OpenFilesRequest>& openRequests() const { return m_openRequests; }
    const QList<SaveFileRequest>& saveRequests() const { return m_saveRequests; }
    struct FileDialogHelp {
        QString title;
        int context; // F1 in the dialog opens this: the request's own, else the owner's
    };
    // Every open and save dialog asked for, in order.
    const QList<FileDialogHelp>& fileDialogHelp() const { return m_fileDialogHelp; }
    void clear();
    int busyDepth() const { return m_busyDepth; }
    int busyCalls() const { return m_busyCalls; }

private:
    QList<Message> m_messages;
    QList<SaveFileRequest> m_saveRequests;
    std::deque<MessageResult> m_answers;
    std::deque<std::optional<SaveFileAnswer>> m_saveAnswers;
    QList<OpenFilesRequest> m_openRequests;
    std::deque<OpenFilesAnswer> m_openAnswers;
    QList<FileDialogHelp> m_fileDialogHelp;
    int m_busyDepth = 0;
    int m_busyCalls = 0;
};

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes and the hourglass pointer: the only way logic and windows talk to the user.
// Message texts use LF CR ("\n\r") as their line break; implementations show it as one break.

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace platform {

enum class MessageIcon { None, Information, Exclamation, Question, Stop };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MessageResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct Message {
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::Exclamation;
    MessageButtons buttons = MessageButtons::Ok;
    int defaultButton = 0; // index of the default button in the set, left to right
};

// The button a set offers at a position; the first button is the default unless told otherwise.
MessageResult buttonAt(MessageButtons buttons, int index);
int buttonCount(MessageButtons buttons);
// The text with every "\n\r" (and lone "\r") turned into "\n".
QString displayText(const QString& text);

struct SaveFileRequest {
    QString title;
    QString filter;           // "Text Files (*.txt)|*.txt|All Files (*.*)|*.*"
    QString initialDirectory; // DOS path
    QString initialName;
    int helpContext = 0; // F1 in the dialog opens help here; 0: the owner's context
};

struct SaveFileAnswer {
    QString fileName;  // name only
    QString directory; // DOS path, no trailing backslash (except a root "C:\")
};

struct OpenFilesRequest {
    QString title;
    QString filter;           // as for SaveFileRequest
    QString initialDirectory; // DOS path
    bool many = false;        // several files may be chosen at once
    int helpContext = 0;      // as for SaveFileRequest
    QString option;           // the caption of a check box beside the files; empty: none
};

struct OpenFilesAnswer {
    QStringList files; // host paths of the existing files chosen; empty when cancelled
    bool optionChecked = false;
};

class UiServices {
public:
    virtual ~UiServices() = default;
    virtual MessageResult showMessage(const Message& message, QWidget* owner = nullptr) = 0;
    // Hourglass on (true) or back to the normal pointer (false); calls nest.
    virtual void setBusy(bool busy) = 0;
    // Empty when cancelled.
    virtual std::optional<SaveFileAnswer> askSaveFile(const SaveFileRequest& request,
                                                      QWidget* owner = nullptr) = 0;
    virtual OpenFilesAnswer askOpenFiles(const OpenFilesRequest& request, QWidget* owner = nullptr) = 0;
};

// Shows the hourglass for the lifetime of the guard.
class BusyGuard {
public:
    explicit BusyGuard(UiServices& ui) : m_ui(ui) { m_ui.setBusy(true); }
    ~BusyGuard() { m_ui.setBusy(false); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    UiServices& m_ui;
};

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system text editor: opens one file for the user to read and edit. The old system ran
// "notepad.exe " + path; the request keeps that command line as its description, while the
// host opens the file its own way.

#include <QString>

#include <optional>

namespace platform {

// How the editor's window should appear; a hint the host may not be able to honour.
enum class EditorWindow { Normal, Minimized };

struct EditorRequest {
    QString hostPath;    // the file, handed to the editor as one argument
    QString description; // "notepad.exe C:\KALVORA\RUNLOG.TXT"
    EditorWindow window = EditorWindow::Normal;
};

class TextEditor {
public:
    virtual ~TextEditor() = default;
    // Empty when the editor was started, else the reason it was not.
    virtual std::optional<QString> open(const EditorRequest& request) = 0;
};

} // namespace platform

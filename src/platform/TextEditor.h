#pragma once
// The system text editor: opens one file for the user to read and edit. The old system ran
// "notepad.exe " + path; the request keeps that command line as its description, while the
// host opens the file its own way.

#include <QList>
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

// Records every request and answers with a settable result; the test double.
class RecordingTextEditor : public TextEditor {
public:
    std::optional<QString> open(const EditorRequest& request) override;
    const QList<EditorRequest>& requests() const { return m_requests; }
    // The reason the next requests fail with; empty (the default) lets them succeed.
    void setFailure(std::optional<QString> reason) { m_failure = std::move(reason); }

private:
    QList<EditorRequest> m_requests;
    std::optional<QString> m_failure;
};

} // namespace platform

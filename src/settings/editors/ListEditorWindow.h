// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the add and removal windows of the three lists share: a fixed-border dialog of a given
// size in twips with its caption and help context, opened modal to the program from a menu and
// hidden by its "Quit" button, and the way an edit's outcome reaches the user and the program.

#include "settings/ListEditing.h"
#include "settings/editors/ListEditorHost.h"

#include <QDialog>

class QPushButton;

namespace settings {

class ListEditorWindow : public QDialog {
    Q_OBJECT
public:
    ListKind kind() const { return m_kind; }
    // Prepares the window for this opening and shows it modal to the whole program; the user
    // works in it until "Quit" (or the close box) hides it. The window keeps its state.
    void openFromMenu();

protected:
    struct Frame {
        const char* objectName;
        const char* caption;
        int helpContext;
        int widthTwips;
        int heightTwips;
    };
    ListEditorWindow(ListKind kind, ListEditorHost& host, const Frame& frame, QWidget* parent);

    virtual void prepareOpening() = 0;

    ListEditorHost& host() { return m_host; }
    ValueList& list() { return m_host.list(m_kind); }
    QPushButton* addButton(const char* name, const char* caption, int left, int top, int width, int height);
    // "Quit" hides the window; it is not destroyed, so it keeps its state.
    void addQuitButton(int left, int top, int width, int height);
    // Shows the refusals under messageTitle and reports a failed save under the caption.
    void tell(const ListEdit& edit, const QString& messageTitle);

private:
    ListKind m_kind;
    ListEditorHost& m_host;
};

} // namespace settings

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window that lists the search names with one action button and Quit: "Choose Search to
// Modify" and "Delete Search Entry" are this window with their names and captions, and
// "Choose Search" adds its output choices to it. The action (button or double-click on an
// item) is the owner's; Quit hides the window.

#include <QDialog>
#include <QRect>

class QListWidget;
class QPushButton;

namespace search {

struct SearchListLayout {
    const char* windowName;
    const char* caption;
    int helpContext;
    int width, height; // client area, twips
    bool minimizeBox;
    const char* listName;
    QRect list; // twips
    const char* buttonName;
    const char* buttonCaption;
    QRect button;
    QRect quit;
};

class SearchListFrm : public QDialog {
    Q_OBJECT
public:
    SearchListFrm(const SearchListLayout& layout, const QStringList& names, QWidget* parent = nullptr);

    // The selected item, -1 when none.
    int selectedIndex() const;
    void removeItem(int index);
    // Lists these names instead, with no selection.
    void setNames(const QStringList& names);

signals:
    // index: the selected item, -1 when none.
    void actionRequested(int index);

protected:
    // Each opening starts in the list, so that the arrow keys choose a search at once.
    void showEvent(QShowEvent* event) override;
    // An arrow key in a list without a selection selects the current (else the first) item.
    bool eventFilter(QObject* watched, QEvent* event) override;
    QListWidget* list() const { return m_list; }
    QPushButton* actionButton() const { return m_action; }
    QPushButton* quitButton() const { return m_quit; }

private:
    QListWidget* m_list = nullptr;
    QPushButton* m_action = nullptr;
    QPushButton* m_quit = nullptr;
};

// "Choose Search to Modify" and "Delete Search Entry".
SearchListFrm* CreateSrchModFrm(const QStringList& names, QWidget* parent);
SearchListFrm* CreateSrchSubFrm(const QStringList& names, QWidget* parent);

} // namespace search

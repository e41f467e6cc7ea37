// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The removal window of one list (courseSubFrm, gridSubDistFrm, gridSubTimeFrm): the names in
// list order, and "Remove Selection" (or a double click on a name) to remove one entry. The
// list box is refilled at every opening and after every removal, so it always shows the list.

#include "settings/editors/ListEditorWindow.h"

class QListWidget;

namespace settings {

class ListRemoveWindow : public ListEditorWindow {
    Q_OBJECT
public:
    ListRemoveWindow(ListKind kind, ListEditorHost& host, QWidget* parent = nullptr);

protected:
    void prepareOpening() override;

private:
    void rebuild();
    void removeSelection();

    QListWidget* m_list = nullptr;
    QString m_messageTitle;
};

} // namespace settings

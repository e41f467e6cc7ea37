// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The add window of one list (courseAddFrm, gridAddDistFrm, gridAddTimeFrm): a description, a
// distance with its unit buttons or a time, and "Add Entry". It reads its boxes, hands them to
// AddListEntry and shows what comes back; it stays open after an entry is added.

#include "settings/editors/ListEditorWindow.h"

class QLineEdit;
class QRadioButton;

namespace settings {

class ListAddWindow : public ListEditorWindow {
    Q_OBJECT
public:
    ListAddWindow(ListKind kind, ListEditorHost& host, QWidget* parent = nullptr);

    // Fresh contents, as when the window was built: the first texts and kilometres selected.
    void reset();

protected:
    // Warns when the list is already full; the window opens anyway.
    void prepareOpening() override;

private:
    void addEntry();

    QLineEdit* m_name = nullptr;
    QLineEdit* m_value = nullptr;
    QRadioButton* m_km = nullptr; // none for times
    QRadioButton* m_miles = nullptr;
    QString m_initialName;
    QString m_initialValue;
};

} // namespace settings
